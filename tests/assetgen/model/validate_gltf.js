// Runs the Khronos glTF validator on a model file and fails on any error or warning.
// Exits 77 (skipped) when the validator package is not installed.
'use strict';
const fs = require('fs');
const path = require('path');
const { execSync } = require('child_process');

function loadValidator() {
    try {
        return require('gltf-validator');
    } catch (e) {
        // Installed globally by scripts/install-deps.sh.
        try {
            const root = execSync('npm root -g', { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
            return require(path.join(root, 'gltf-validator'));
        } catch (e2) {
            return null;
        }
    }
}

const file = process.argv[2];
if (!file) {
    console.error('usage: validate_gltf.js MODEL.gltf');
    process.exit(2);
}
const validator = loadValidator();
if (!validator) {
    console.log('SKIPPED: the npm package gltf-validator is not installed (scripts/install-deps.sh installs it)');
    process.exit(77);
}

const dir = path.dirname(file);
validator
    .validateBytes(new Uint8Array(fs.readFileSync(file)), {
        uri: path.basename(file),
        maxIssues: 200,
        externalResourceFunction: (uri) =>
            new Promise((resolve, reject) => {
                fs.readFile(path.join(dir, decodeURIComponent(uri)), (err, data) =>
                    err ? reject(err.toString()) : resolve(new Uint8Array(data)));
            }),
    })
    .then((report) => {
        const issues = report.issues;
        for (const m of issues.messages) {
            if (m.severity <= 1) {
                const kind = m.severity === 0 ? 'error' : 'warning';
                console.log(`${file}: ${kind} ${m.code} at ${m.pointer || '/'}: ${m.message}`);
            }
        }
        console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                    `${issues.numInfos} infos (validator ${report.validatorVersion})`);
        process.exit(issues.numErrors === 0 && issues.numWarnings === 0 ? 0 : 1);
    })
    .catch((err) => {
        console.error(`${file}: the validator could not read the model: ${err}`);
        process.exit(1);
    });
