#pragma once
// The node that holds one stage while it is played: walls, goal and areas (added by the world
// constructor), the balls, the bomb and its guide, the blasts and the invisible camera target. The game
// layer drives it: its frame step once per frame during play, the guide, the bomb and the player's
// moves on touches. It registers the physics contact handlers that turn contacts into bounces, losses,
// goals and pushes. It counts its bombs in, and decides, the attempt it is built with, and tells the
// play events it is built with what happened; a world built with neither (a bare world) only plays.
//
// Physics table (category; contact-test mask; collision mask):
//   ball 0x01; 0xFF; all      wall 0x02, NG wall 0x04; 0xC1; all     goal 0x08; 0x81; 0x81
//   bomb 0x10; 0xC7; all      blast particle 0x40; 0xD7; 0x80
// so balls meet everything, bombs pass through walls and goal, particles collide with nothing.

#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/StillPicture.h"

namespace engine {
class PhysicsContact;
class PhysicsContactPreSolve;
class Sprite;
}  // namespace engine

class Attempt;
class BallSprite;
struct BombGeometry;
class PlayEvents;
class PlayerSprite;

class GameWorld : public engine::Node {
public:
    // --- category bits of the bodies ---
    static constexpr uint32_t kCategoryBall = 0x01;
    static constexpr uint32_t kCategoryWall = 0x02;
    static constexpr uint32_t kCategoryWallNG = 0x04;
    static constexpr uint32_t kCategoryGoal = 0x08;
    static constexpr uint32_t kCategoryBomb = 0x10;
    static constexpr uint32_t kCategoryBlast = 0x40;
    // --- contact-test and collision masks ---
    static constexpr uint32_t kContactBall = 0xFF;
    static constexpr uint32_t kContactWall = 0xC1;
    static constexpr uint32_t kContactGoal = 0x81;
    static constexpr uint32_t kCollisionGoal = 0x81;
    static constexpr uint32_t kContactBomb = 0xC7;
    static constexpr uint32_t kContactBlast = 0xD7;
    static constexpr uint32_t kCollisionBlast = 0x80;

    // --- child tags, each also the child's z-order ---
    static constexpr int kTagAllowedArea = 2;
    static constexpr int kTagAreaNG = 3;
    static constexpr int kTagBallMark = 114;
    static constexpr int kTagPlayer = 116;
    static constexpr int kTagBomb = 117;
    static constexpr int kTagBlastParticle = 118;
    static constexpr int kTagBlast = 119;
    static constexpr int kTagBall = 120;
    static constexpr int kTagGuideBomb = 121;
    static constexpr int kTagGoalParticle = 128;
    // Tag of the camera follow action.
    static constexpr int kActionTagCamera = 1;

    // --- timing (seconds) ---
    static constexpr float kRestDelay = 3.0f;      // after the last bomb, before rest decides
    static constexpr float kEndDelay = 1.0f;       // from the decision to the attempt's end
    static constexpr float kNextBombDelay = 1.5f;  // from the next-bomb state to bombs allowed again

    // A world of `size` (world units) playing `attempt` and telling `events`, both owned by the caller
    // and outliving the world; null when the node cannot be initialised.
    static GameWorld* create(const engine::Size& size, Attempt* attempt = nullptr,
                             PlayEvents* events = nullptr);
    virtual bool initWithSize(const engine::Size& size);
    ~GameWorld() override;

    // --- state ---
    // Seconds of frame time since the last real bomb was set.
    virtual float getBombTimer() const { return _bombTimer; }
    virtual void setBombTimer(float seconds) { _bombTimer = seconds; }
    // True once everything came to rest after the last bomb; cleared when a bomb is set.
    virtual bool getIsNext() const { return _isNext; }
    virtual void setIsNext(bool next) { _isNext = next; }
    // Whether a bomb may be set now.
    virtual bool getIsBombSetting() const { return _isBombSetting; }
    virtual void setIsBombSetting(bool allowed) { _isBombSetting = allowed; }
    virtual int getBallCount() const { return _ballCount; }
    virtual void setBallCount(int count) { _ballCount = count; }
    // The boundary of the camera follow, world units.
    virtual const engine::Rect& getRectCamera() const { return _rectCamera; }
    virtual void setRectCamera(const engine::Rect& rect) { _rectCamera = rect; }
    virtual PlayerSprite* getPlayer() const { return _player; }
    // Every ball in construction order that is still a child; not owned.
    virtual const std::vector<BallSprite*>& getBalls() const { return _balls; }
    // Centre of the map's start point.
    virtual const engine::Vec2& getStartPos() const { return _startPos; }
    // The no-bomb areas that are still children, each with a child "polygon"; not owned.
    virtual const std::vector<engine::Node*>& getAreaNG() const { return _areaNG; }

    // A child leaving the world leaves the ball and NG area lists with it, so they never dangle; a
    // still one is taken out of the picture.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Starts following the player within the camera rectangle.
    void setCameraAction();

    // --- bombs ---
    // A touch began at `position` (scene coordinates): shows the guide bomb 46/31 bomb widths above a
    // finger (on a mouse pointer, see setGuideLifted), dimmed on an illegal spot, when a bomb may be set now.
    void showGuide(const engine::Vec2& position);
    // The touch ended: the guide goes, and a bomb is set where it stood when the spot is legal and
    // bombs are left; it explodes 1.9 s later. Nothing without a guide.
    void placeBomb();
    // Whether a guide stands above the touch (a finger's, which hides the spot) or on it (a mouse's).
    void setGuideLifted(bool lifted) { _guideLifted = lifted; }
    // Whether the guide stands on a legal spot; false without a guide. No spot is legal on a stage
    // without an allowed area.
    bool checkBombSetting();
    // Whether a guide shown for a touch at `position` (scene coordinates) would stand on a legal spot.
    bool isTouchSpotLegal(const engine::Vec2& position) const;
    // Moves the guide (false), or pans the view sideways within the camera rectangle (true); a zero
    // movement does nothing (false).
    bool processPlayerMove(const engine::Vec2& delta);
    // The blast at `centre` (world point) of the bomb numbered `index`: animation, sound, shake and a
    // ring of 36 particles that push each ball they reach once.
    void explosionBomb(const engine::Vec2& centre, int index);

    // --- contacts ---
    // true lets the pair collide.
    bool onContactBegin(engine::PhysicsContact& contact);
    bool onContactPreSolve(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve);
    void onContactSeparate(engine::PhysicsContact& contact);

    // --- frame step and effects ---
    // Bomb timer, each ball's step, and the clear, failure and next-bomb rules. The clear is tested
    // first; the end of the attempt is decided once.
    void update(float dt) override;
    // The children up to the trail marks (fills, walls, goal pictures, areas, marks) never move once
    // laid: they are drawn from one picture, which each new mark is added to.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;
    void reorderChild(engine::Node* child, int localZOrder) override;
    void createBallDead(const engine::Vec2& position);
    void createGoalParticle(const engine::Vec2& position);

protected:
    friend class WorldConstructor;  // fills the ball list, the NG area list and the start position

    GameWorld() = default;

private:
    // Blast push of particle `blast` on `ball` (once per bomb number).
    void pushBall(BallSprite* ball, const engine::Node* blast);
    void ballLost(BallSprite* ball);
    void ballScored(BallSprite* ball, const engine::Node* goal);
    // The first call tells the events the end is decided and ends the attempt 1 s later; later calls
    // do nothing.
    void decideEnd();
    // Whether a bomb may be set now: allowed, none fused or blasting, every ball at rest.
    bool canSetBomb() const;
    // A bomb body centred at `centre` (world point) keeps its probe radius from every NG area, half of
    // it from the allowed area's edge, and its clearance from every ball.
    bool isBombSpotLegal(const engine::Vec2& centre, const BombGeometry& geometry) const;
    bool isAnyBallMoving() const;

    float _bombTimer = 0;
    bool _isNext = true;
    bool _isBombSetting = true;
    bool _guideLifted = true;
    int _ballCount = 0;
    engine::Rect _rectCamera;
    PlayerSprite* _player = nullptr;  // a child, also retained: removing it must not leave it dangling
    std::vector<BallSprite*> _balls;
    engine::Vec2 _startPos;
    std::vector<engine::Node*> _areaNG;
    bool _isEndDecided = false;  // the attempt is cleared or failed; its end follows
    Attempt* _attempt = nullptr;
    PlayEvents* _events = nullptr;
    engine::StillPicture _stillPicture;
};
