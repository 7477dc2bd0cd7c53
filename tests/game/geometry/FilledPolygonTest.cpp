// The textured polygon node without rendering: texture set-up (repeat, blend function), triangle list,
// texture coordinates and bounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/FilledPolygon/PRFilledPolygon.h"
#include "Game/Layer/StageMapAccess.h"
#include "GeometryTestSupport.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/formats/TMXMapInfo.h"
#include "support/AssertionCapture.h"

using engine::BlendFunc;
using engine::Texture2D;
using engine::Vec2;
using geometry_test::makeTexture;
using Contour = std::vector<Vec2>;

namespace {

// Builds polygon nodes without drawing them and checks the data a draw would use: wrap and filter
// settings, blend function, triangle vertices, texture coordinates and bounds. Textures come from
// a fixture helper that keeps the test's own reference to them, while the nodes belong to the
// autorelease pool. A node gets its outline at creation or later through setTexturePolygon, and
// the tests find a corner by its position because the order of the triangle list is not fixed
// here. The content scale factor lives in the shared director, so it is set before the node or map
// that depends on it.
class FilledPolygonTest : public testing::Test {
protected:
    void TearDown() override {
        // Clearing the pool first destroys the nodes, which drop their own texture references.
        // Only then does the loop give back the reference the test holds, and the director ends
        // last.
        engine::AutoreleasePool::current().clear();
        for (Texture2D* t : _textures)
            t->release();
        engine::Director::getInstance()->end();
    }
    // Each call makes a new texture and records it for release in TearDown, so callers must not
    // release the pointer they get.
    Texture2D* texture(int w, int h, bool premultiplied = true) {
        _textures.push_back(makeTexture(w, h, premultiplied));
        return _textures.back();
    }
    static void setContentScale(float f) { engine::Director::getInstance()->setContentScaleFactor(f); }

    std::vector<Texture2D*> _textures;
};

// Index of `p` in the node's triangle list; -1 when absent.
int vertexIndex(const FilledPolygon& polygon, const Vec2& p) {
    // Compares exactly, so it suits whole-number corners that were copied unchanged. A corner
    // shared by several triangles yields its first index. With bounds determined the stored
    // vertices are shifted, and p would have to be shifted too.
    for (int i = 0; i < polygon.getVertexCount(); ++i) {
        if (polygon.getVertices()[i] == p)
            return i;
    }
    return -1;
}

// Both sides have to be powers of two: 100 x 64 and 64 x 100 each fail on one side only. OpenGL ES
// 2 cannot sample a texture of another size with GL_REPEAT, so such a texture has to stay clamped.
TEST_F(FilledPolygonTest, PowerOfTwoTexturesRepeatOthersKeepTheirParameters) {
    struct Case {
        const char* label;
        int w, h;
        bool repeats;
    };
    const Case cases[] = {
        {"64 x 64", 64, 64, true},
        {"128 x 32", 128, 32, true},
        {"100 x 64", 100, 64, false},
        {"64 x 100", 64, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Texture2D* t = texture(c.w, c.h);
        // Starts from nearest filtering, so that the linear filter set along with the repeat can
        // be told from a texture left as it was.
        t->setAliasTexParameters();
        ASSERT_NE(FilledPolygon::create(t, {{0, 0}, {10, 0}, {0, 10}}, false), nullptr);
        const Texture2D::TexParams& p = t->getTexParameters();
        if (c.repeats) {
            EXPECT_EQ(p.wrapS, static_cast<GLenum>(GL_REPEAT));
            EXPECT_EQ(p.wrapT, static_cast<GLenum>(GL_REPEAT));
            EXPECT_EQ(p.minFilter, static_cast<GLenum>(GL_LINEAR));
            EXPECT_EQ(p.magFilter, static_cast<GLenum>(GL_LINEAR));
        } else {
            EXPECT_EQ(p.wrapS, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
            EXPECT_EQ(p.wrapT, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
            EXPECT_EQ(p.minFilter, static_cast<GLenum>(GL_NEAREST));
            EXPECT_EQ(p.magFilter, static_cast<GLenum>(GL_NEAREST));
        }
    }
}

// The two nodes differ only in the premultiplied flag of their textures, so the flag alone decides
// which blend function is picked.
TEST_F(FilledPolygonTest, BlendFunctionFollowsTheTexturesAlpha) {
    FilledPolygon* premultiplied =
        FilledPolygon::create(texture(64, 64, true), {{0, 0}, {1, 0}, {0, 1}}, false);
    FilledPolygon* straight = FilledPolygon::create(texture(64, 64, false), {{0, 0}, {1, 0}, {0, 1}}, false);
    ASSERT_NE(premultiplied, nullptr);
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(premultiplied->getBlendFunc(), BlendFunc(BlendFunc::ALPHA_PREMULTIPLIED));
    EXPECT_EQ(straight->getBlendFunc(), BlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED));
    // Straight alpha needs the source colour multiplied by its alpha during blending.
    // Premultiplied texels already contain that factor.
    EXPECT_EQ(BlendFunc::ALPHA_NON_PREMULTIPLIED.src, static_cast<GLenum>(GL_SRC_ALPHA));
}

TEST_F(FilledPolygonTest, SettingTheSameTextureChangesNothing) {
    Texture2D* first = texture(64, 64, true);
    FilledPolygon* polygon = FilledPolygon::create(first, {{0, 0}, {32, 0}, {0, 32}}, false);
    ASSERT_NE(polygon, nullptr);
    // Additive is neither of the functions chosen from a texture's alpha, so it survives only if
    // the second setTexture with the same texture leaves the blend function alone.
    polygon->setBlendFunc(BlendFunc::ADDITIVE);
    polygon->setTexture(first);
    EXPECT_EQ(polygon->getBlendFunc(), BlendFunc(BlendFunc::ADDITIVE));

    // A new texture resets the blend function and rescales the coordinates.
    const int corner = vertexIndex(*polygon, Vec2(32, 0));
    // Guards the indexing below, since -1 would read outside the coordinate list.
    ASSERT_GE(corner, 0);
    EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[corner].u, 0.5f);
    // The outline is untouched, so the index of the corner stays valid. Its u goes from 32 / 64 =
    // 0.5 to 32 / 128 = 0.25.
    polygon->setTexture(texture(128, 128, false));
    EXPECT_EQ(polygon->getBlendFunc(), BlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED));
    EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[corner].u, 0.25f);
}

TEST_F(FilledPolygonTest, HoldsItsTextureWhileItLives) {
    Texture2D* first = texture(64, 64);
    Texture2D* second = texture(64, 64);
    // Taken before any node exists. It serves for the second texture as well, because both come
    // from the same helper and start with the same count.
    const unsigned int before = first->getReferenceCount();
    FilledPolygon* polygon = FilledPolygon::create(first, {{0, 0}, {1, 0}, {0, 1}}, false);
    ASSERT_NE(polygon, nullptr);
    // Adds a reference to the one the pool holds, so the node is destroyed only after both the
    // release and the pool clear below.
    polygon->retain();
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    polygon->setTexture(second);
    // Swapping textures must give back the old one at once, not when the node dies; otherwise each
    // swap would leak a reference.
    EXPECT_EQ(first->getReferenceCount(), before);
    EXPECT_EQ(polygon->getTexture(), second);
    EXPECT_EQ(second->getReferenceCount(), before + 1);
    polygon->release();
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(second->getReferenceCount(), before);
}

TEST_F(FilledPolygonTest, TextureCoordinatesScaleWithTheContentScaleFactor) {
    struct Case {
        const char* label;
        float f;
        Vec2 expected;
    };
    // For the corner (32, 16) on 64 texels, u = x * f / 64 and v = 1 - y * f / 64. Factor 1 gives
    // 32 / 64 = 0.5 and 1 - 16 / 64 = 0.75; factor 2 gives 64 / 64 = 1 and 1 - 32 / 64 = 0.5. The
    // v axis is flipped because texture rows run top-down.
    const Case cases[] = {
        {"factor 1", 1, {0.5f, 0.75f}},
        {"factor 2", 2, {1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setContentScale(c.f);
        FilledPolygon* polygon = FilledPolygon::create(texture(64, 64), {{0, 0}, {32, 16}, {0, 32}}, false);
        ASSERT_NE(polygon, nullptr);
        const int i = vertexIndex(*polygon, Vec2(32, 16));
        ASSERT_GE(i, 0);
        EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[i].u, c.expected.x);
        EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[i].v, c.expected.y);
    }
}

TEST_F(FilledPolygonTest, VertexCountIsThreePerTriangle) {
    struct Case {
        const char* label;
        Contour outline;
        int vertices;
    };
    // A simple outline of n corners splits into n - 2 triangles, so the square gives 2 * 3 = 6
    // vertices. Fewer than three points give an empty list, yet create still returns a node.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 6},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 3},
        {"two points", {{0, 0}, {10, 0}}, 0},
        {"no points", {}, 0},
        // Triangulation fails after one ear; that ear is still drawn.
        {"bow tie", {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FilledPolygon* polygon = FilledPolygon::create(texture(64, 64), c.outline, false);
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->getVertexCount(), c.vertices);
        // Vertices and texture coordinates are parallel lists read with the same index, so their
        // lengths must agree even when triangulation stops early.
        EXPECT_EQ(polygon->getTextureCoordinates().size(), static_cast<size_t>(c.vertices));
        EXPECT_EQ(polygon->getBoundsOrigin(), Vec2::ZERO);
    }
}

TEST_F(FilledPolygonTest, DetermineBoundsMovesTheOutlineButNotTheTexture) {
    struct Case {
        const char* label;
        Contour outline;
        Vec2 origin;
        engine::Size size;
    };
    const Case cases[] = {
        {"above right of the origin", {{10, 10}, {30, 10}, {30, 20}}, {10, 10}, {20, 10}},
        // The upper corner starts at (0, 0), so the box reaches the origin.
        {"below left of the origin", {{-30, -20}, {-10, -20}, {-10, -5}}, {-30, -20}, {30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Texture2D* t = texture(64, 64);
        // Same texture and outline for both nodes, so their triangle lists can be compared index
        // by index.
        FilledPolygon* plain = FilledPolygon::create(t, c.outline, false);
        FilledPolygon* bounded = FilledPolygon::create(t, c.outline, true);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(bounded, nullptr);
        EXPECT_FALSE(plain->isDetermineBounds());
        EXPECT_TRUE(bounded->isDetermineBounds());
        EXPECT_EQ(bounded->getBoundsOrigin(), c.origin);
        EXPECT_EQ(bounded->getContentSize(), c.size);
        ASSERT_EQ(plain->getVertexCount(), 3);
        ASSERT_EQ(bounded->getVertexCount(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i));
            // Only the position moves by the bounds origin. The texture coordinates come from the
            // unshifted outline, so (10, 10) becomes (0, 0) but keeps u = 10 / 64.
            EXPECT_EQ(bounded->getVertices()[i], plain->getVertices()[i] - c.origin);
            EXPECT_FLOAT_EQ(bounded->getTextureCoordinates()[i].u, plain->getTextureCoordinates()[i].u);
            EXPECT_FLOAT_EQ(bounded->getTextureCoordinates()[i].v, plain->getTextureCoordinates()[i].v);
        }
    }
}

TEST_F(FilledPolygonTest, NewOutlineReplacesTheTriangles) {
    // Begins with bounds determined, which leaves an origin of (10, 10), so the checks below can
    // see that the new outline resets it.
    FilledPolygon* polygon = FilledPolygon::create(texture(64, 64), {{10, 10}, {30, 10}, {30, 20}}, true);
    ASSERT_NE(polygon, nullptr);
    polygon->setTexturePolygon({{0, 0}, {32, 0}, {32, 32}, {0, 32}}, false);
    EXPECT_FALSE(polygon->isDetermineBounds());
    EXPECT_EQ(polygon->getBoundsOrigin(), Vec2::ZERO);
    ASSERT_EQ(polygon->getVertexCount(), 6);
    const int i = vertexIndex(*polygon, Vec2(32, 32));
    ASSERT_GE(i, 0);
    // The corner (32, 32) on 64 texels gives 32 / 64 for u and 1 - 32 / 64 for v.
    EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[i].u, 0.5f);
    EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[i].v, 0.5f);
}

TEST_F(FilledPolygonTest, NullTextureIsLoggedAndTheGeometryStillBuilt) {
    // Has to exist before create, since the assertion is raised while the node is being built.
    wexolo_test::AssertionCapture assertions;
    FilledPolygon* polygon = FilledPolygon::create(nullptr, {{0, 0}, {10, 0}, {0, 10}}, false);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->getTexture(), nullptr);
    EXPECT_EQ(polygon->getVertexCount(), 3);
    ASSERT_EQ(assertions.count(), 1u);
    EXPECT_EQ(assertions.count("a filled polygon needs a texture"), 1u) << assertions.texts()[0];
}

TEST_F(FilledPolygonTest, StageOutlineFromTheFixtureMap) {
    const float f = 2;
    // The director's factor and the one handed to the parser must match: the parser scales the
    // object's position, the polyline conversion scales the points.
    setContentScale(f);
    std::unique_ptr<engine::TMXMapInfo> map =
        engine::TMXMapInfo::parse(WEXOLO_FIXTURES_DIR "/geometry/outline.tmx", f);
    ASSERT_NE(map, nullptr);
    const engine::ValueMap& shape = map->getObjectGroup("main_shape")->getObjects().at(0).asValueMap();
    Contour outline = getObjectsPolyLinePoints(
        shape.at("polylinePoints").asValueVector(),
        Vec2(getObjectsFloatValue(shape, "x", 0), getObjectsFloatValue(shape, "y", 0)));
    // Stops the test before pop_back if the list is empty or of another length.
    ASSERT_EQ(outline.size(), 7u);
    outline.pop_back();  // the closing point, as the world constructor drops it

    // A clockwise concave L of six corners between (32, 64) and (128, 192).
    for (bool determineBounds : {false, true}) {
        SCOPED_TRACE(determineBounds ? "bounds" : "no bounds");
        FilledPolygon* polygon = FilledPolygon::create(texture(64, 64), outline, determineBounds);
        ASSERT_NE(polygon, nullptr);
        // Six corners give 6 - 2 = 4 triangles of three vertices.
        ASSERT_EQ(polygon->getVertexCount(), 12);
        // The origin is the lowest x and y of the outline; the size below is (128 - 32, 192 - 64).
        const Vec2 origin = determineBounds ? Vec2(32, 64) : Vec2::ZERO;
        EXPECT_EQ(polygon->getBoundsOrigin(), origin);
        if (determineBounds) {
            EXPECT_EQ(polygon->getContentSize(), engine::Size(96, 128));
        }
        float area = 0;
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i));
            // Adding the origin undoes the bounds shift, so one set of expectations serves both
            // passes.
            const Vec2 world = polygon->getVertices()[i] + origin;
            // Triangulation must only reuse the outline's corners; a point of its own making would
            // fail here.
            EXPECT_TRUE(std::find(outline.begin(), outline.end(), world) != outline.end());
            // One texel per half point, texture origin at the world origin: 32 points per repeat.
            EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[i].u, world.x / 32);
            EXPECT_FLOAT_EQ(polygon->getTextureCoordinates()[i].v, 1 - world.y / 32);
            if (i % 3 == 2) {
                // Runs at the last vertex of each triangle, with t at its first. The cross product
                // is signed, so a triangle wound the other way would lower the sum.
                const Vec2* t = &polygon->getVertices()[i - 2];
                area += 0.5f * (t[1] - t[0]).cross(t[2] - t[0]);
            }
        }
        // The upper arm is 96 x 64 and the lower arm 48 x 64, 9216 together. Although the outline
        // is clockwise, the sum is positive, so the triangles come out counterclockwise.
        EXPECT_FLOAT_EQ(area, 96 * 64 + 48 * 64);
    }
}

}  // namespace
