#pragma once
// The instructions laid over the screen that opened it: a pager of pictures (the game gives it one
// page, so it has no arrows or dots); a touch on its background closes it and reports the screen
// beneath to the host.

#include <string>
#include <vector>

#include "Native/NativeInterface.h"
#include "engine/scene/Node.h"

namespace engine {
class Menu;
class Ref;
class Sprite;
}  // namespace engine

class HelpLayer : public engine::Node {
public:
    // Children; tag equals z-order.
    static constexpr int kTagCloseMenu = 1;
    static constexpr int kTagPage = 2;  // also the arrow and dot menus and the dot marker
    static constexpr int kTagClosing = 3;

    // Back scene Title.
    static HelpLayer* create();
    static HelpLayer* createWithDefinedBackScene(GameSceneCode code);
    // A help screen over the given pages (sprite-frame names), back scene Title.
    static HelpLayer* createWithPages(const std::vector<std::string>& pages);
    ~HelpLayer() override;

    bool init() override;

    void moveLeft(engine::Ref* sender);
    void moveRight(engine::Ref* sender);
    // Shows the page whose index is the sender's tag.
    void moveByNavigation(engine::Ref* sender);
    // Slides to `page` in the move time; nothing when it is the current one or out of range.
    void moveHelpTo(int page);
    // Fades out, then removes the screen.
    void closeHelp(engine::Ref* sender);
    // Removes the screen from its parent and reports the back scene.
    void removeHelp();

    int getCurrentPage() const { return _currentPage; }
    int getPageCount() const { return _pageCount; }
    GameSceneCode getBackScene() const { return _backScene; }
    void setBackScene(GameSceneCode code) { _backScene = code; }
    engine::Sprite* getDotMarker() const { return _dotMarker; }
    engine::Menu* getDotMenu() const { return _dotMenu; }
    const std::vector<engine::Sprite*>& getPages() const { return _pages; }

protected:
    HelpLayer() = default;
    bool initWithPages(const std::vector<std::string>& pages);

private:
    int _currentPage = 0;
    int _pageCount = 1;
    float _moveTime = 0.5f;  // seconds for a page change
    bool _showDots = true;
    bool _showArrows = true;
    GameSceneCode _backScene = GameSceneCode::Title;
    std::vector<engine::Sprite*> _pages;   // children, not owned
    engine::Sprite* _dotMarker = nullptr;  // child, not owned
    engine::Menu* _dotMenu = nullptr;      // child, not owned
};
