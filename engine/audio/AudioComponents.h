#pragma once

namespace engine {

// Registers "AudioSource" and, when a Resources exists, the audio clip loader on it.
void registerAudioComponents();

} // namespace engine
