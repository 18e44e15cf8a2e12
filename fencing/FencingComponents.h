#pragma once

// Registers the fencer simulation's components for scene and template files.
void registerFencingComponents();
