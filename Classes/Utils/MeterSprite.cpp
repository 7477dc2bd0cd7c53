/*
 * Builds a gauge as a background sprite with a progress-bar child, which is looked up by tag on
 * every access instead of being kept in a field, so a meter without its bar ignores new
 * percentages and reads 0.
 */
#include "Utils/MeterSprite.h"

#include <algorithm>

#include "engine/scene/ProgressTimer.h"

using namespace engine;

MeterSprite* MeterSprite::create(const char* backFrame, const char* barFrame) {
    auto* meter = new MeterSprite();
    if (meter->initWithFrameNames(backFrame, barFrame)) {
        meter->autorelease();
        return meter;
    }
    delete meter;
    return nullptr;
}

bool MeterSprite::initWithFrameNames(const char* backFrame, const char* barFrame) {
    if (!backFrame || !barFrame || !initWithSpriteFrameName(backFrame))
        return false;
    Sprite* full = Sprite::createWithSpriteFrameName(barFrame);
    ProgressTimer* bar = full ? ProgressTimer::create(full) : nullptr;
    if (!bar)
        return false;
    const Size size = getBoundingBox().size;
    bar->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(bar, kProgressTag, kProgressTag);
    bar->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 anchors the bar at its left edge and change rate (1, 0) lets only the width
    // vary, so 25 shows the left quarter at full height.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    // Has to follow addChild, since the setter finds the bar through its tag.
    setPercentage(100);
    return true;
}

MeterSprite::~MeterSprite() = default;

ProgressTimer* MeterSprite::getProgress() const {
    return dynamic_cast<ProgressTimer*>(getChildByTag(kProgressTag));
}

void MeterSprite::setPercentage(float percentage) {
    if (ProgressTimer* bar = getProgress())
        bar->setPercentage(std::clamp(percentage, 0.0f, 100.0f));
}

float MeterSprite::getPercentage() const {
    const ProgressTimer* bar = getProgress();
    return bar ? bar->getPercentage() : 0.0f;
}
