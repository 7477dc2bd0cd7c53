/*
 * Gathers small helpers behind one static class, so that screens need not know which helper or
 * engine object does the work. Many methods only forward: metrics to GameViewHelper, random
 * choices to RandomHelper, starting sounds to SoundManager, volume and stopping to AudioEngine.
 * The rest do their own work on text, dates, angles, sprite frames and menu items. No state is
 * kept here, so whatever persists between calls lives in those other objects. Frame helpers look
 * pictures up by name in the shared sprite-frame cache, which must therefore be filled before they
 * are called.
 */
#include "Utils/CommonFunction.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Utils/GameViewHelper.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// 180 / pi in single precision.
constexpr float kDegreesPerRadian = 57.29578f;
// 1/60 s in single precision.
constexpr float kOneFrame = 0.016666668f;
const Color3B kPressedGrey(166, 166, 166);

}  // namespace

// The rate is cached by GameViewHelper, so a first call made here fixes it for later callers of
// either class. The window size must be final by then.
Size CommonFunction::getBGScaleRate() {
    const Vec2 rate = GameViewHelper::getBGScaleRate();
    return Size(rate.x, rate.y);
}

float CommonFunction::getAdHeight() {
    return GameViewHelper::getAdHeight();
}

// Unlike the scale rate, this is worked out again on each call.
bool CommonFunction::isOrientationPortrait() {
    return GameViewHelper::isOrientationPortrait();
}

std::string CommonFunction::getFormatTimerString(float seconds) {
    const int whole = static_cast<int>(seconds);
    // The whole time is turned into hundredths first and the remainder by 100 then drops the full
    // seconds: 7.25 becomes 725, then 25, giving "07:25".
    const int hundredths = static_cast<int>(seconds * 100.0f) % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", whole, hundredths);
    return text;
}

int32_t CommonFunction::getEntryReleaseDate() {
    std::tm date{};
    // The year field counts from 1900 and the month field from 0, so 113 and 8 mean 2013 and
    // September.
    date.tm_year = 113;
    date.tm_mon = 8;
    date.tm_mday = 9;
    // A negative value leaves it to mktime to find out whether daylight saving applies. The zeroed
    // struct would otherwise claim standard time and could shift the result by an hour.
    date.tm_isdst = -1;
    return static_cast<int32_t>(std::mktime(&date));
}

float CommonFunction::getAngle(const Vec2& from, const Vec2& to) {
    const Vec2 d = to - from;
    // The arguments are x then y, the reverse of the usual order, which puts zero on +y and makes
    // angles grow clockwise. A difference of (1, 0) gives 90 and (-1, 0) gives -90, so results run
    // from -180 to 180.
    return math::atan2(d.x, d.y) * kDegreesPerRadian;
}

// The pattern is read by hand and never reaches printf, so a wrong one ends in an empty string
// instead of reading arguments that do not exist.
std::string CommonFunction::formatIntPattern(const std::string& pattern, int value) {
    std::string result;
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            result += pattern[i];
            continue;
        }
        size_t j = i + 1;
        if (j < pattern.size() && pattern[j] == '%') {
            result += '%';
            // Skips to the second percent sign; the loop's own increment then moves past it.
            i = j;
            continue;
        }
        // Only a zero directly after the percent sign asks for zero padding; later zeros are
        // digits of the width.
        const bool zeroPad = j < pattern.size() && pattern[j] == '0';
        if (zeroPad)
            ++j;
        size_t width = 0;
        // Reading stops once the width reaches 100, so it can be 999 at most. A further digit is
        // then found where the 'd' should be, and the pattern is rejected.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && width < 100)
            width = width * 10 + static_cast<size_t>(pattern[j++] - '0');
        // The count goes up only when a 'd' was found, so the second valid conversion is the one
        // that fails here.
        if (j >= pattern.size() || pattern[j] != 'd' || ++conversions > 1) {
            ENGINE_LOG_ERROR("utils: pattern \"%s\" is not one integer conversion", pattern.c_str());
            return std::string();
        }
        std::string digits = std::to_string(value);
        if (digits.size() < width) {
            const size_t pad = width - digits.size();
            if (!zeroPad)
                digits.insert(0, pad, ' ');
            else
                digits.insert(digits[0] == '-' ? 1 : 0, pad, '0');
        }
        result += digits;
        i = j;
    }
    // Catches patterns without a conversion, since a second one has already returned above.
    if (conversions != 1) {
        ENGINE_LOG_ERROR("utils: pattern \"%s\" is not one integer conversion", pattern.c_str());
        return std::string();
    }
    return result;
}

void CommonFunction::setNodeFrameName(Node* node, const std::string& frameName) {
    if (!node || frameName.empty())
        return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A name missing from the cache leaves the node with the picture it has.
    if (!frame)
        return;
    // A one-frame animation rather than an immediate change, so the frame shows from the next frame on.
    Animation* animation = Animation::createWithSpriteFrames({frame}, kOneFrame, 1);
    if (!animation)
        return;
    // Without this the node could go back to its earlier picture when the single frame has run
    // out.
    animation->setRestoreOriginalFrame(false);
    node->runAction(Animate::create(animation));
}

void CommonFunction::setNodeFrameName(MenuItemSprite* menuItem, const std::string& frameName) {
    if (!menuItem)
        return;
    // An item may lack some of its images; the null check in the other overload skips those.
    setNodeFrameName(menuItem->getNormalImage(), frameName);
    setNodeFrameName(menuItem->getSelectedImage(), frameName);
    setNodeFrameName(menuItem->getDisabledImage(), frameName);
}

void CommonFunction::randomizedArray(ValueVector& values) {
    RandomHelper::randomizedArray(values);
}

int CommonFunction::getRandInt(int min, int max) {
    return RandomHelper::getRandInt(min, max);
}

bool CommonFunction::coinToss() {
    return RandomHelper::coinToss();
}

// The pointer carries no length, so `weights` must hold at least `count` entries.
int CommonFunction::getRandomByWeight(const int* weights, int count) {
    return RandomHelper::getRandomByWeight(weights, count);
}

MenuItemSprite* CommonFunction::CreateMenuItemSpriteWideContentSize(const Size& factors,
                                                                    const std::string& frameName,
                                                                    const MenuItem::Callback& callback) {
    // Three separate sprites, so that tinting the pressed and disabled looks leaves the normal one
    // untouched.
    Sprite* normal = Sprite::createWithSpriteFrameName(frameName);
    Sprite* selected = Sprite::createWithSpriteFrameName(frameName);
    Sprite* disabled = Sprite::createWithSpriteFrameName(frameName);
    if (!normal || !selected || !disabled)
        return nullptr;
    selected->setColor(kPressedGrey);
    disabled->setColor(kPressedGrey);
    const float fx = factors.width > 1 ? factors.width : 1;
    const float fy = factors.height > 1 ? factors.height : 1;
    const Size size = normal->getContentSize();
    // Moves the picture by half of the added size. For a picture 40 wide and a factor of 1.5, the
    // area is 60 wide and the shift is 10.
    normal->setPosition(normal->getPosition() +
                        Vec2(size.width * (fx - 1) * 0.5f, size.height * (fy - 1) * 0.5f));
    selected->setPosition(normal->getPosition());
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, callback);
    if (!item)
        return nullptr;
    // The content size is the touch area.
    item->setContentSize(Size(size.width * fx, size.height * fy));
    return item;
}

MenuItemSprite* CommonFunction::CreateMenuItemSpriteWideContentSize(float factor,
                                                                    const std::string& frameName,
                                                                    const MenuItem::Callback& callback) {
    return CreateMenuItemSpriteWideContentSize(Size(factor, factor), frameName, callback);
}

unsigned int CommonFunction::myEffectPlayWithFile(const std::string& name, bool loop) {
    return SoundManager::getInstance()->playSound(name, loop, 1.0f, 0.0f, 1.0f);
}

void CommonFunction::myBackgroundMusicPlayWithFile(const std::string& name, bool loop) {
    SoundManager::getInstance()->playBackgroundMusic(name, loop);
}

void CommonFunction::myEffectSetVolume(float volume) {
    AudioEngine::getInstance()->setEffectsVolume(volume);
}

void CommonFunction::myBackgroundMusicSetVolume(float volume) {
    AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

void CommonFunction::stopEffect(unsigned int id) {
    AudioEngine::getInstance()->stopEffect(id);
}

void CommonFunction::stopBackPlayMusic() {
    AudioEngine::getInstance()->stopBackgroundMusic();
}

void CommonFunction::stopAllMyEffects() {
    AudioEngine::getInstance()->stopAllEffects();
}
