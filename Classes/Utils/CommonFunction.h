#pragma once
// The game's collection of static helpers: screen metrics, time and angle, sprite frames and
// animations, random numbers, wide-touch menu items and sound wrappers. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Animate;
class Animation;
class MenuItemSprite;
class Node;
}  // namespace engine

class CommonFunction {
public:
    // --- screen metrics (forwarded to GameViewHelper) ---
    // Width and height are the x and y of GameViewHelper::getBGScaleRate().
    static engine::Size getBGScaleRate();
    static float getAdHeight();
    static bool isOrientationPortrait();

    // --- time and geometry ---
    // "%02d:%02d" of the whole seconds and the hundredths, both truncated toward zero; no minutes
    // (125.5 gives "125:50").
    static std::string getFormatTimerString(float seconds);
    // 9 September 2013, 00:00:00 local time, in seconds since the epoch.
    static int32_t getEntryReleaseDate();
    // Degrees from `from` towards `to`: 0 straight up (+y), growing clockwise (90 towards +x).
    static float getAngle(const engine::Vec2& from, const engine::Vec2& to);

    // --- sprite frames and animations ---
    // Shows the cached frame on the node (a sprite) from the next frame on; nothing for a null node
    // or an empty name.
    static void setNodeFrameName(engine::Node* node, const std::string& frameName);
    // The same for the item's normal, selected and disabled images.
    static void setNodeFrameName(engine::MenuItemSprite* menuItem, const std::string& frameName);
    // `pattern` with its one integer conversion ("%d", "%02d", "%3d"; "%%" is a percent sign) filled
    // with `value`. Empty, with a logged error, when the pattern holds no or more than one conversion
    // or any other one.
    static std::string formatIntPattern(const std::string& pattern, int value);

    // --- random numbers (forwarded to RandomHelper) ---
    static void randomizedArray(engine::ValueVector& values);
    static int getRandInt(int min, int max);
    static bool coinToss();
    static int getRandomByWeight(const int* weights, int count);

    // --- menu items ---
    // A menu item of three sprites of the frame (selected and disabled tinted grey 166) whose touch
    // area is factors.width x factors.height times the picture (factors below 1 count as 1), with the
    // picture in its middle. Null when the frame is missing.
    static engine::MenuItemSprite* CreateMenuItemSpriteWideContentSize(
        const engine::Size& factors, const std::string& frameName,
        const engine::MenuItem::Callback& callback);
    static engine::MenuItemSprite* CreateMenuItemSpriteWideContentSize(
        float factor, const std::string& frameName, const engine::MenuItem::Callback& callback);

    // --- sound wrappers ---
    // SoundManager::playSound(name, loop, 1, 0, 1): the effects switch applies; the play's id or 0.
    static unsigned int myEffectPlayWithFile(const std::string& name, bool loop = false);
    // SoundManager::playBackgroundMusic(name, loop): the music switch applies.
    static void myBackgroundMusicPlayWithFile(const std::string& name, bool loop = true);
    // Straight to the audio player, past the sound manager (its remembered ids stay).
    static void myEffectSetVolume(float volume);
    static void myBackgroundMusicSetVolume(float volume);
    static void stopEffect(unsigned int id);
    // Stops the music, keeping its data loaded.
    static void stopBackPlayMusic();
    static void stopAllMyEffects();
};
