// The workload of PeerWorkload.h written the ordinary way with SFML 2.5 and Chipmunk: an offscreen
// sf::RenderTexture, the background as a sprite, the marks in one sf::VertexArray of quads, each ball a
// sprite of its own drawn at its body's position, and a plain Chipmunk space stepped once a frame.
// SFML's GL context needs an X display (Xvfb). Argument: the mark count (2,000 by default).
// Run: xvfb-run -a bench_peer_sfml [marks] (scripts/bench peers runs it beside the others).

#include <chipmunk/chipmunk.h>
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>
#include <cstdio>

#include "PeerWorkload.h"

namespace {

using Clock = std::chrono::steady_clock;

bool loadTexture(sf::Texture& texture, int side, const std::vector<uint8_t>& pixels, int height = 0) {
    if (!texture.create(side, height ? height : side))
        return false;
    texture.update(pixels.data());
    texture.setSmooth(true);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int markCount = peers::markCount(argc, argv);
    const peers::Layout layout = peers::layout(markCount);

    sf::RenderTexture target;
    if (!target.create(peers::kWidth, peers::kHeight)) {
        std::fprintf(stderr, "sfml: no render texture (is there an X display?)\n");
        return 1;
    }
    sf::Texture background;
    sf::Texture ball;
    sf::Texture mark;
    if (!loadTexture(background, peers::kWidth, peers::backgroundPixels(), peers::kHeight) ||
        !loadTexture(ball, peers::kBallTexture, peers::ballPixels()) ||
        !loadTexture(mark, peers::kMarkTexture, peers::markPixels())) {
        std::fprintf(stderr, "sfml: cannot make the textures\n");
        return 1;
    }
    sf::Sprite backgroundSprite(background);

    // SFML's y runs down: every y of the workload is flipped.
    const float half = peers::kMarkTexture * peers::kMarkScale / 2;
    const float side = static_cast<float>(peers::kMarkTexture);
    sf::VertexArray marks(sf::Quads, static_cast<size_t>(markCount) * 4);
    for (int i = 0; i < markCount; ++i) {
        const float x = layout.marks[i].x;
        const float y = peers::kHeight - layout.marks[i].y;
        sf::Vertex* quad = &marks[static_cast<size_t>(i) * 4];
        quad[0] = sf::Vertex({x - half, y - half}, {0, 0});
        quad[1] = sf::Vertex({x + half, y - half}, {side, 0});
        quad[2] = sf::Vertex({x + half, y + half}, {side, side});
        quad[3] = sf::Vertex({x - half, y + half}, {0, side});
    }

    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpvzero);
    cpBody* ground = cpSpaceGetStaticBody(space);
    for (const peers::Wall& wall : peers::walls()) {
        const cpBB box =
            cpBBNewForExtents(cpv(wall.centre.x, wall.centre.y), wall.size.x / 2, wall.size.y / 2);
        cpShape* shape = cpSpaceAddShape(space, cpBoxShapeNew2(ground, box, 0));
        cpShapeSetElasticity(shape, 1);
        cpShapeSetFriction(shape, 0);
    }
    std::vector<cpBody*> bodies;
    std::vector<sf::Sprite> balls;
    for (int i = 0; i < peers::kBalls; ++i) {
        cpBody* body =
            cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, peers::kBallRadius, cpvzero)));
        cpBodySetPosition(body, cpv(layout.ballStarts[i].x, layout.ballStarts[i].y));
        cpBodySetVelocity(body, cpv(layout.ballVelocities[i].x, layout.ballVelocities[i].y));
        cpShape* shape = cpSpaceAddShape(space, cpCircleShapeNew(body, peers::kBallRadius, cpvzero));
        cpShapeSetElasticity(shape, 1);
        cpShapeSetFriction(shape, 0);
        bodies.push_back(body);
        balls.emplace_back(ball);
        balls.back().setOrigin(peers::kBallTexture / 2.0f, peers::kBallTexture / 2.0f);
    }

    sf::RenderStates markStates(&mark);
    peers::Timings timings;
    for (int frame = 0; frame < peers::kWarmUpFrames + peers::kFrames; ++frame) {
        const Clock::time_point start = Clock::now();
        cpSpaceStep(space, peers::kStep);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const cpVect p = cpBodyGetPosition(bodies[i]);
            balls[i].setPosition(static_cast<float>(p.x), static_cast<float>(peers::kHeight - p.y));
        }
        target.clear();
        target.draw(backgroundSprite);
        target.draw(marks, markStates);
        for (const sf::Sprite& sprite : balls)
            target.draw(sprite);
        target.display();
        const Clock::time_point finishing = Clock::now();
        glFinish();
        const Clock::time_point end = Clock::now();
        if (frame >= peers::kWarmUpFrames)
            timings.add(std::chrono::duration<double>(end - start).count(),
                        std::chrono::duration<double>(end - finishing).count());
    }
    peers::report("sfml", markCount, timings);
    cpSpaceFree(space);
    return 0;
}
