#pragma once

// Registers the guided first bout's component types for scene files.
void registerTutorialComponents();
