/*
 * Collects the sprite names that source code and JSON layouts refer to, with the place where each
 * was first seen. scanTree walks the folders and passes each file to scanCode or scanJson, which
 * add to one shared map. scanCode is a light text scan and not a parser: it works on a copy
 * without comments and a second copy with blanked strings, both as long as the original, so a
 * position found in one is valid in the other.
 */
#include "SpriteReferenceScanner.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Replaces comments by spaces (keeping newlines) so that literals in comments are ignored.
std::string stripComments(const std::string& s) {
    // Characters are overwritten and not removed, which keeps the length and line numbers of the
    // original text.
    std::string out = s;
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char n = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && n == '/') {
                state = Line;
                // Only the first slash is blanked here; the second is blanked on the next step, in
                // the Line state.
                out[i] = ' ';
            } else if (c == '/' && n == '*') {
                state = Block;
                out[i] = ' ';
            } else if (c == '"')
                state = Str;
            else if (c == '\'')
                state = Chr;
            break;
        case Line:
            if (c == '\n')
                state = Code;
            else
                out[i] = ' ';
            break;
        case Block:
            if (c == '*' && n == '/') {
                out[i] = ' ';
                out[i + 1] = ' ';
                ++i;
                state = Code;
            } else if (c != '\n')
                out[i] = ' ';
            break;
        case Str:
            // The escaped character is skipped, so \" does not end the string. Strings are tracked
            // so that a // inside one is not taken for a comment.
            if (c == '\\')
                ++i;
            else if (c == '"')
                state = Code;
            break;
        case Chr:
            if (c == '\\')
                ++i;
            else if (c == '\'')
                state = Code;
            break;
        }
    }
    return out;
}

// Replaces the inside of string literals by spaces, so that names are only
// searched for in code (the positions stay the same).
std::string maskStrings(const std::string& s) {
    std::string out = s;
    bool inString = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!inString) {
            if (s[i] == '"') inString = true;
            continue;
        }
        // An escape is blanked as a pair, so that its quote does not close the string early. The
        // outer quotes stay in place.
        if (s[i] == '\\' && i + 1 < s.size()) {
            out[i] = ' ';
            out[++i] = ' ';
        } else if (s[i] == '"') {
            inString = false;
        } else {
            out[i] = ' ';
        }
    }
    return out;
}

bool isIdent(char c) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// If `text` (trimmed) is exactly one plain string literal, returns true and its value.
bool wholeLiteral(const std::string& text, std::string& value) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    // Expressions such as "level_" + n fail here because they do not end in a quote. An empty
    // literal has length 2 and passes with an empty value.
    if (e - b < 2 || text[b] != '"' || text[e - 1] != '"') return false;
    value.clear();
    for (std::size_t i = b + 1; i + 1 < e; ++i) {
        // "a" + "b" starts and ends with a quote, and is caught by the quotes in between.
        if (text[i] == '"') return false; // two literals or more
        // The backslash is dropped and the next character kept as it stands, so a\"b yields a"b.
        // The bound keeps the closing quote out of the value.
        if (text[i] == '\\' && i + 2 < e) {
            value += text[++i];
            continue;
        }
        value += text[i];
    }
    return true;
}

// Splits the argument list starting after '(' at `pos`, up to the matching ')'.
std::vector<std::string> arguments(const std::string& s, std::size_t pos) {
    // Only commas at depth 0 separate arguments: for ("a, b", g(1, 2)) the result is "a, b" and
    // g(1, 2), with spaces kept. Empty parentheses give one empty argument, which wholeLiteral
    // rejects. If the closing bracket is never found, the unfinished last argument is left out.
    std::vector<std::string> args;
    std::string cur;
    int depth = 0;
    for (std::size_t i = pos; i < s.size(); ++i) {
        const char c = s[i];
        // Literals are copied whole, so commas and brackets inside them do not count.
        if (c == '"' || c == '\'') {
            const char q = c;
            cur += c;
            for (++i; i < s.size(); ++i) {
                cur += s[i];
                if (s[i] == '\\' && i + 1 < s.size()) {
                    cur += s[++i];
                    continue;
                }
                if (s[i] == q) break;
            }
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) {
                args.push_back(cur);
                return args;
            }
            --depth;
        }
        if (c == ',' && depth == 0) {
            args.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    return args;
}

std::size_t lineOf(const std::string& s, std::size_t pos) {
    std::size_t line = 1;
    // Lines count from 1, adding one for each newline before pos.
    for (std::size_t i = 0; i < pos && i < s.size(); ++i)
        line += s[i] == '\n';
    return line;
}
} // namespace

void SpriteReferenceScanner::scanCode(const std::string& raw, const std::string& file, References& out) {
    const std::string s = stripComments(raw);
    const std::string masked = maskStrings(s);
    const std::string key = "SpriteName";
    // The search uses the masked text, so the key inside a string literal is not a match, while
    // the values below are cut from s, where the strings are intact.
    for (std::size_t at = masked.find(key); at != std::string::npos; at = masked.find(key, at + key.size())) {
        std::size_t end = at + key.size();
        // Skips the rest of the identifier, such as the final s of SwapSpriteNames, to reach what
        // follows the name.
        while (end < s.size() && isIdent(s[end]))
            ++end;
        std::size_t p = end;
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
            ++p;
        if (p >= s.size()) break;
        std::vector<std::string> values;
        if (s[p] == '(') {
            values = arguments(s, p + 1);
        } else if (s[p] == '=' && (p + 1 >= s.size() || s[p + 1] != '=')) {
            // For pressedSpriteName = "anniu"; the piece up to the semicolon is taken, and
            // wholeLiteral trims it to anniu.
            const std::size_t stop = s.find_first_of(";,)}", p + 1);
            values.push_back(s.substr(p + 1, stop == std::string::npos ? std::string::npos : stop - p - 1));
        } else if (s[p] == '{') {
            const std::size_t stop = s.find('}', p + 1);
            values.push_back(s.substr(p + 1, stop == std::string::npos ? std::string::npos : stop - p - 1));
        }
        for (const std::string& v : values) {
            std::string name;
            // emplace does nothing for a name already in the map, so the first place found is
            // kept.
            if (wholeLiteral(v, name) && !name.empty())
                out.emplace(name, file + ":" + std::to_string(lineOf(s, at)));
        }
    }
}

void SpriteReferenceScanner::scanJson(const nlohmann::json& doc, const std::string& file, References& out) {
    if (doc.is_object()) {
        for (const auto& [k, v] : doc.items()) {
            // A matching key whose value is an object or array is still searched below. Numbers,
            // booleans and null end the recursion, as do strings under other keys.
            if ((k == "sprite" || k == "spriteName") && v.is_string() && !v.get<std::string>().empty()) {
                out.emplace(v.get<std::string>(), file + " (key \"" + k + "\")");
            } else {
                scanJson(v, file, out);
            }
        }
    } else if (doc.is_array()) {
        for (const auto& v : doc)
            scanJson(v, file, out);
    }
}

SpriteReferenceScanner::References SpriteReferenceScanner::scanTree(const std::string& root,
                                                                    const std::vector<std::string>& codeDirs,
                                                                    const std::string& layoutDir,
                                                                    const std::string& skipDir,
                                                                    std::vector<std::string>* malformed) {
    namespace fs = std::filesystem;
    References refs;
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream b;
        b << in.rdbuf();
        return b.str();
    };
    for (const std::string& dir : codeDirs) {
        const fs::path base = fs::path(root) / dir;
        // A folder that does not exist is passed over without an error, so a mistyped name yields
        // no references.
        if (!fs::is_directory(base)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
                scanCode(read(entry.path()), fs::relative(entry.path(), root).string(), refs);
            }
        }
    }
    const fs::path layouts = fs::path(root) / layoutDir;
    const fs::path skip = fs::path(root) / skipDir;
    if (fs::is_directory(layouts)) {
        for (const auto& entry : fs::recursive_directory_iterator(layouts)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            if (entry.path().string().rfind(skip.string(), 0) == 0) continue;
            // Parsing without exceptions lets one broken layout be noted while the rest are still
            // scanned.
            const nlohmann::json doc = nlohmann::json::parse(read(entry.path()), nullptr, false);
            const std::string rel = fs::relative(entry.path(), root).string();
            // Broken files are listed only if the caller passed a list for them; otherwise they
            // are dropped silently.
            if (!doc.is_discarded())
                scanJson(doc, rel, refs);
            else if (malformed != nullptr)
                malformed->push_back(rel);
        }
    }
    return refs;
}
