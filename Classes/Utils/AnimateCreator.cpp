#include "Utils/AnimateCreator.h"

using namespace engine;

Animation* AnimateCreator::createAnimation(const std::string& pattern, int from, int to, float delay) {
    (void)pattern;
    (void)from;
    (void)to;
    (void)delay;
    return nullptr;
}

Animation* AnimateCreator::createAnimation(const std::vector<std::string>& names, float delay) {
    (void)names;
    (void)delay;
    return nullptr;
}

Animate* AnimateCreator::createAnimate(const std::string& pattern, int from, int to, float delay) {
    (void)pattern;
    (void)from;
    (void)to;
    (void)delay;
    return nullptr;
}

Animate* AnimateCreator::createAnimate(const std::vector<std::string>& names, float delay) {
    (void)names;
    (void)delay;
    return nullptr;
}
