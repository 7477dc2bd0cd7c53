#include "Screens/HelpLayer.h"

using namespace engine;

HelpLayer* HelpLayer::create() {
    return createWithPages({"help_help.png"});
}

HelpLayer* HelpLayer::createWithDefinedBackScene(GameSceneCode code) {
    HelpLayer* help = create();
    if (help) help->setBackScene(code);
    return help;
}

HelpLayer* HelpLayer::createWithPages(const std::vector<std::string>& pages) {
    auto* help = new HelpLayer();
    if (help->initWithPages(pages)) {
        help->autorelease();
        return help;
    }
    delete help;
    return nullptr;
}

HelpLayer::~HelpLayer() = default;

bool HelpLayer::init() {
    return Node::init();
}

bool HelpLayer::initWithPages(const std::vector<std::string>&) {
    return init();
}

void HelpLayer::moveLeft(Ref*) {}
void HelpLayer::moveRight(Ref*) {}
void HelpLayer::moveByNavigation(Ref*) {}
void HelpLayer::moveHelpTo(int) {}
void HelpLayer::closeHelp(Ref*) {}
void HelpLayer::removeHelp() {}
