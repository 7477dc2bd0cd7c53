#pragma once
// A running no-render director with a physics scene without gravity; bodies shaped like the game's
// (balls, walls, goal, bombs, blast particles) and listeners that count contact events.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/app/Director.h"
#include "engine/core/NoRenderView.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/internal/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace physics_test {

constexpr uint32_t kAll = 0xFFFFFFFF;

// One kind of body of the game's physics table.
struct BodyKind {
    const char* name;
    bool dynamic;
    bool circle;  // else a box
    uint32_t category;
    uint32_t contactTest;
    uint32_t collision;
};

constexpr BodyKind kBall{"ball", true, true, 0x01, 0xFF, kAll};
constexpr BodyKind kWall{"wall", false, false, 0x02, 0xC1, kAll};
constexpr BodyKind kNgWall{"NG wall", false, false, 0x04, 0xC1, kAll};
constexpr BodyKind kGoal{"goal", false, false, 0x08, 0x81, 0x81};
constexpr BodyKind kBomb{"bomb", true, true, 0x10, 0xC7, kAll};
constexpr BodyKind kBlast{"blast particle", true, true, 0x40, 0xD7, 0x80};

constexpr float kRadius = 10;    // circles
constexpr float kBoxWidth = 20;  // boxes, thin along the x axis of travel
constexpr float kBoxHeight = 100;
constexpr float kFrame = 1.0f / 60;

// Counts the events of one listener; the answers default to true.
struct ContactCounter {
    int begins = 0;
    int preSolves = 0;
    int separates = 0;
    std::function<bool(engine::PhysicsContact&)> begin;
    std::function<bool(engine::PhysicsContact&, engine::PhysicsContactPreSolve&)> preSolve;
    std::function<void(engine::PhysicsContact&)> separate;
};

class PhysicsTest : public testing::Test {
public:
    void SetUp() override {
        auto* view = engine::NoRenderView::create("physics", 320, 480);
        view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(view);
        _scene = engine::Scene::createWithPhysics();
        director()->runWithScene(_scene);
        _world = _scene->getPhysicsWorld();
        _world->setGravity(engine::Vec2::ZERO);
    }

    void TearDown() override {
        // Tearing the scene down ends contacts; the counters of a finished case must not hear them.
        director()->getEventDispatcher()->removeAllEventListeners();
        director()->end();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Director frames: the physics scene steps its world once per frame by 1/60 s.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i)
            director()->mainLoop();
    }

    static engine::PhysicsBody* makeBody(const BodyKind& kind, float restitution = 1) {
        const engine::PhysicsMaterial material(1, restitution, 0);
        engine::PhysicsBody* body =
            kind.circle ? engine::PhysicsBody::createCircle(kRadius, material)
                        : engine::PhysicsBody::createBox(engine::Size(kBoxWidth, kBoxHeight), material);
        body->setDynamic(kind.dynamic);
        if (kind.dynamic) {
            body->setMass(1);
            body->setRotationEnable(false);
        }
        body->setCategoryBitmask(kind.category);
        body->setContactTestBitmask(kind.contactTest);
        body->setCollisionBitmask(kind.collision);
        return body;
    }

    // A plain node at `position` carrying `body`, added to `parent` (the scene by default).
    engine::Node* addBodyNode(engine::PhysicsBody* body, const engine::Vec2& position,
                              engine::Node* parent = nullptr) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        (parent ? parent : _scene)->addChild(node);
        return node;
    }

    // Registers a listener on the scene that counts into `counter` and answers through it.
    void listen(ContactCounter* counter) {
        auto* listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [counter](engine::PhysicsContact& contact) {
            ++counter->begins;
            return counter->begin ? counter->begin(contact) : true;
        };
        listener->onContactPreSolve = [counter](engine::PhysicsContact& contact,
                                                engine::PhysicsContactPreSolve& solve) {
            ++counter->preSolves;
            return counter->preSolve ? counter->preSolve(contact, solve) : true;
        };
        listener->onContactSeparate = [counter](engine::PhysicsContact& contact) {
            ++counter->separates;
            if (counter->separate)
                counter->separate(contact);
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _scene);
    }

    engine::Scene* _scene = nullptr;
    engine::PhysicsWorld* _world = nullptr;
};

}  // namespace physics_test
