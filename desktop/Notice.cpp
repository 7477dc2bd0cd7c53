/*
 * Hangs a dark band with a centred label on the running scene to show a passing message. No
 * pointer is kept between calls: the band's tag is how the next call finds the old band and
 * replaces it. The band carries its own timer as an action, so callers need not take it down.
 */
#include "Notice.h"

#include "GameDefinitions.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace wexolo {
namespace {

constexpr int kNoticeTag = 29001;  // above every screen's own children
constexpr float kShownSeconds = 4.0f;
constexpr float kBandHeight = 64;
constexpr float kBandBottom = 56;  // above the phone's advertising banner
constexpr float kFontSize = 11;
constexpr float kMargin = 12;

}  // namespace

void showNotice(const std::string& text) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene)
        return;
    scene->removeChildByTag(kNoticeTag, true);
    const engine::Size window = director->getWinSize();
    engine::LayerColor* band =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), window.width, kBandHeight);
    engine::Label* label = engine::Label::createWithTTF(
        text, FONT_BASIC, kFontSize, engine::Size(window.width - 2 * kMargin, kBandHeight),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!band || !label)
        return;
    band->setPosition(0, kBandBottom);
    // Counted from the band's own corner, not the window's: 64 / 2 puts the label 32 above the
    // band's lower edge.
    label->setPosition(window.width / 2, kBandHeight / 2);
    band->addChild(label);
    // One number serves twice: as drawing order it lifts the band over the scene's other children,
    // as tag it lets the next call remove it.
    scene->addChild(band, kNoticeTag, kNoticeTag);
    band->runAction(
        engine::Sequence::create(engine::DelayTime::create(kShownSeconds), engine::RemoveSelf::create()));
}

}  // namespace wexolo
