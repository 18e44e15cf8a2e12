/*
 * Holds the track names that AudioManager::SetBgm accepts.
 */
#pragma once

// Names of the music clips.
struct AudioName {
    static constexpr const char* BGM_Menu = "BGM_Menu";
    static constexpr const char* BGM_Australia = "BGM_Australia";
    static constexpr const char* BGM_Egypt = "BGM_Egypt";
    // The text follows the city name "Frence", from which CityMusicName builds "BGM_Frence";
    // changing one side alone would make SetBgm ignore that city's music.
    static constexpr const char* BGM_French = "BGM_Frence";
    static constexpr const char* BGM_India = "BGM_India";
    static constexpr const char* BGM_Russia = "BGM_Russia";
    static constexpr const char* BGM_UK = "BGM_England";
    static constexpr const char* BGM_USA = "BGM_America";
    static constexpr const char* BGM_MiniGame = "BGM_MiniGame";
};
