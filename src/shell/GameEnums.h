#pragma once
// Names of the stored settings, equal to their field names.
#include <string>

struct GameEnums {
    static inline const std::string Quality = "Quality";
    static inline const std::string Control = "Control";
    static inline const std::string Music = "Music";
    static inline const std::string FirstRun = "FirstRun";
    static inline const std::string TotalLevelUnlocked = "TotalLevelUnlocked";
    static inline const std::string LevelSelected = "LevelSelected";
    static inline const std::string Train1_video_count = "Train1_video_count";
    static inline const std::string Train2_video_count = "Train2_video_count";
    static inline const std::string Train3_video_count = "Train3_video_count";
    static inline const std::string Train4_video_count = "Train4_video_count";
    static inline const std::string Train5_video_count = "Train5_video_count";
    /// The most stars earned on level N (1 … 3; absent: never completed), under this prefix
    /// followed by N: shown on the level selection's tiles.
    static inline const std::string LevelStars = "LevelStars";
    static std::string levelStarsKey(int level) { return LevelStars + std::to_string(level); }
    /// The level number last chosen on the level selection screen.
    static inline int currentLevel = 0;
};
