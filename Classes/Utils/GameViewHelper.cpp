/*
 * Works out screen measures from the Director's view, window and visible sizes, and adjusts label
 * fonts. The two scales are kept in file-level variables in which (0, 0) means not computed yet;
 * the orientation and aspect tests read the current sizes each time.
 */
#include "Utils/GameViewHelper.h"

#include "engine/base/Log.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr float kAdHeight = 50.0f;
// The single-precision value nearest to 2/3.
constexpr float kWideAspectThreshold = 0.6666667f;
constexpr float kSquarerScreenScale = 0.9f;

// Filled by the first call that finds them at (0, 0); never cleared.
Vec2 nativeScreenScale;
Vec2 bgScaleRate;

// A missing view yields a zero size, which callers have to cope with.
Size frameSize() {
    const GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : Size();
}

}  // namespace

Vec2 GameViewHelper::getNativeScreenScale() {
    if (nativeScreenScale != Vec2::ZERO)
        return nativeScreenScale;
    const Size frame = frameSize();
    if (frame.width <= 0 || frame.height <= 0) {
        ENGINE_LOG_ERROR("utils: native screen scale asked before the view exists");
        // Nothing is stored on this path, so a later call can still succeed.
        return Vec2::ZERO;
    }
    ENGINE_LOG("native framesize = %f %f", static_cast<double>(frame.width),
               static_cast<double>(frame.height));
    const Size visible = Director::getInstance()->getVisibleSize();
    ENGINE_LOG("visible size = %f %f", static_cast<double>(visible.width),
               static_cast<double>(visible.height));
    nativeScreenScale = Vec2(visible.width / frame.width, visible.height / frame.height);
    return nativeScreenScale;
}

Vec2 GameViewHelper::getBGScaleRate() {
    if (bgScaleRate != Vec2::ZERO)
        return bgScaleRate;
    const Size window = Director::getInstance()->getWinSize();
    // A square window takes the landscape base. A 384 x 576 window is measured against 320 x 480,
    // giving 1.2 on both axes.
    const Size base = window.width < window.height ? Size(320, 480) : Size(480, 320);
    bgScaleRate = Vec2(window.width / base.width, window.height / base.height);
    return bgScaleRate;
}

float GameViewHelper::getAdHeight() {
    return kAdHeight;
}

bool GameViewHelper::isOrientationPortrait() {
    const Size visible = Director::getInstance()->getVisibleSize();
    return visible.width < visible.height;
}

bool GameViewHelper::isAspectRatioWidePortrait() {
    const Size frame = frameSize();
    // Dividing short by long makes the result independent of orientation: 768 x 1024 gives 0.75
    // and passes, while 640 x 960 equals the threshold and does not. A zero frame gives 0/0, which
    // fails the comparison, so the scale stays 1.
    const float ratio = frame.width < frame.height ? frame.width / frame.height : frame.height / frame.width;
    return ratio > kWideAspectThreshold;
}

float GameViewHelper::squarerScreenScale() {
    return isAspectRatioWidePortrait() ? kSquarerScreenScale : 1.0f;
}

void GameViewHelper::changeLabelTTFFontSize(Label* label, float size) {
    if (!label || label->getLabelType() != Label::LabelType::TTF)
        return;
    // The whole configuration is copied and written back, so only the size differs.
    TTFConfig config = label->getTTFConfig();
    // The fraction is cut off, not rounded: 14.4 becomes 14.
    config.fontSize = static_cast<float>(static_cast<int>(size));
    label->setTTFConfig(config);
}
