#pragma once

// Registers the rewarded-video buttons and the ads-free badge, and tells the result
// screen whether it may offer the double-reward video.
void registerPlatformComponents();
