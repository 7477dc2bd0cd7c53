#pragma once
// Definitions every game file shares: the game mode, the font files, the resource folders and the
// sprite sheets and sounds loaded once at launch for the whole run.

#include <array>
#include <cstdint>

// The mode a stage is played in; each mode keeps its own top-three best scores.
enum class GameMode : int32_t {
    Normal = 0,   // every screen starts stages in this mode
    Premium = 1,  // started by no screen; kept by the game scene and its retry when given
};

// Font files; they name their folder, so they resolve from the resource root.
inline constexpr const char* FONT_BASIC = "fonts/Quibra_Basic.ttf";          // TrueType, size per label
inline constexpr const char* FONT_TIME_WHITE = "fonts/time_font_white.fnt";  // bitmap font
inline constexpr const char* FONT_MAIN = "fonts/main_font.fnt";              // bitmap font

// Folders under the resource root searched, in this order, before the root itself; pictures,
// particle files and sounds are named by bare file name.
inline constexpr std::array<const char*, 5> kResourceSearchFolders = {"particle", "images", "data", "fonts",
                                                                      "sounds"};

// Sprite sheets added to the sprite-frame cache at launch, in order, and kept for the whole run.
inline constexpr std::array<const char*, 4> kStartupSpriteSheets = {
    "main_gameimage_effect.plist", "main_gameimage.plist", "title_gameimage.plist", "help_gameimage.plist"};
// The startup sheets a stage draws, its blast's pictures among them, and the one it adds when it shows
// its help: decoded ahead when a stage is built.
inline constexpr std::array<const char*, 2> kStageSpriteSheets = {"main_gameimage_effect.plist",
                                                                  "main_gameimage.plist"};
inline constexpr const char* kStageHelpSpriteSheet = "help_gameimage.plist";

// Sounds preloaded at launch, music first, each list in preload order.
inline constexpr std::array<const char*, 3> kStartupMusic = {"BGM_InGame.mp3", "BGM_Result.mp3",
                                                             "BGM_Title.mp3"};
inline constexpr std::array<const char*, 8> kStartupEffects = {
    "SE_Enter.mp3", "SE_Clear.mp3", "SE_Explo.mp3", "SE_GameOver.mp3",
    "SE_Goal.mp3",  "SE_Bound.mp3", "SE_Jump.mp3",  "SE_Coin.mp3"};

// The button sound of every screen.
inline constexpr const char* kButtonSound = "SE_Enter.mp3";
