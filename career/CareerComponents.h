#pragma once

// Registers the career screens' component types for scene files.
void registerCareerComponents();
