#pragma once

// Registers the framework's scene-file component types under their class names.
void registerFrameworkComponents();
