#pragma once
// The game's saved progress and settings over the engine's settings store. Every key is "Wexolo_"
// plus the item name; every write is flushed before the setter returns; nothing is cached. A 64-bit
// value is kept in the store's 32-bit integer as its low 32 bits and read back sign-extended
// (2^32 + 5 reads back as 5, 2^31 as -2^31). Main thread only.

#include <cstdint>
#include <string>

class PrivateUserDefault {
public:
    // Item names after the prefix; numbered ones hold one "%d".
    static constexpr const char* kPlayCount = "playCount";
    static constexpr const char* kLastViewDateMoreApps = "LastViewDateMoreApps";
    static constexpr const char* kNormalBestScore = "BestScore_Point_%d";
    static constexpr const char* kPremiumBestScore = "BestScore_Premium_Point_%d";
    static constexpr const char* kCurrentStage = "CurrentStageNumber";
    static constexpr const char* kUnlockedStage = "UnlockedStageNumber";
    static constexpr const char* kShowAdTime = "ShowAdTime";
    static constexpr const char* kSound = "Sound";
    static constexpr const char* kSelectionMode = "SelectionSceneMode";
    static constexpr const char* kStageStar = "StageStar_%d";
    static constexpr const char* kCurrentScore = "CurrentScore";  // 64-bit, read through getValue

    // --- keys ---
    // "Wexolo_" + name.
    static std::string getKeyName(const std::string& name);
    // "Wexolo_" + format with its "%d" replaced by n in decimal.
    static std::string getKeyName(const std::string& format, int n);

    // --- typed access by full key: the stored value, or the default when never written ---
    static std::string getValue(const std::string& key, const std::string& defaultValue);
    static std::string getValue(const std::string& key, const char* defaultValue);
    static bool getValue(const std::string& key, bool defaultValue);
    static int64_t getValue(const std::string& key, int64_t defaultValue);
    static int getValue(const std::string& key, int defaultValue);
    static float getValue(const std::string& key, float defaultValue);
    // Stores, then flushes the store.
    static void setValue(const std::string& key, const std::string& value);
    static void setValue(const std::string& key, const char* value);
    static void setValue(const std::string& key, bool value);
    static void setValue(const std::string& key, int64_t value);
    static void setValue(const std::string& key, int value);
    static void setValue(const std::string& key, float value);

    // --- items (defaults 0, "Sound" true) ---
    // Finished attempts counted by the clear screen towards its interstitial.
    static int getPlayCount();
    static void setPlayCount(int count);
    // Seconds since the epoch when the maker's-apps page was last opened.
    static int getLastViewDateMoreApps();
    static void setLastViewDateMoreApps(int time);
    // Top-three best scores per mode, rank 1 (highest) to 3.
    static int64_t getNormalBestScore(int rank);
    static void setNormalBestScore(int rank, int64_t score);
    static int64_t getPremiumBestScore(int rank);
    static void setPremiumBestScore(int rank, int64_t score);
    // The stage being played, or to be played next.
    static int getCurrentStage();
    static void setCurrentStage(int stage);
    // The highest stage the player may start.
    static int getUnlockedStage();
    static void setUnlockedStage(int stage);
    // Seconds since the epoch of the last interstitial shown by the in-game retry.
    static int getShowAdTime();
    static void setShowAdTime(int time);
    static bool getSound();
    static void setSound(bool on);
    static int getSelectionMode();
    static void setSelectionMode(int mode);
    static int getStageStar(int stage);
    static void setStageStar(int stage, int stars);
};
