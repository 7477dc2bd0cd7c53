// The TMX map node over the formats' stage fixture (10 x 8 tiles of 32 px), read at the director's
// content scale factor.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/scene/TMXTiledMap.h"
#include "support/LogCapture.h"

using engine::Size;
using engine::TMXTiledMap;

namespace {

const std::string kStage = std::string(WEXOLO_FIXTURES_DIR) + "/formats/tmx/stage.tmx";

// Puts a view into the director before each test and ends the director afterwards. The log is a
// member, so it is already capturing while SetUp runs, and errors from setting up the view would
// count too.
class TMXTiledMapTest : public testing::Test {
protected:
    void SetUp() override {
        auto* view = engine::NoRenderView::create("tilemap", 320, 480);
        view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(view);
    }
    void TearDown() override { director()->end(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    wexolo_test::LogCapture log;
};

// Object group names in the order the file lists them, read straight from the XML text.
std::vector<std::string> groupNamesInFile(const std::string& path) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    std::vector<std::string> names;
    // The trailing space ties the match to an opening tag with attributes, and searching on from
    // `at + 1` steps past the match just handled.
    for (size_t at = text.find("<objectgroup "); at != std::string::npos;
         at = text.find("<objectgroup ", at + 1)) {
        const size_t end = text.find('>', at);
        // The leading space keeps the search from stopping inside a longer attribute that merely
        // ends in "name".
        const size_t name = text.find(" name=\"", at);
        // A name found beyond the closing bracket belongs to a later element, such as an object
        // inside the group, so a group without a name is left out.
        if (name == std::string::npos || name > end)
            continue;
        // Seven characters make up the searched text: the space, "name", the equals sign and the
        // opening quote.
        const size_t first = name + 7;
        names.push_back(text.substr(first, text.find('"', first) - first));
    }
    return names;
}

TEST_F(TMXTiledMapTest, GivesTheObjectGroupsInFileOrder) {
    TMXTiledMap* map = TMXTiledMap::create(kStage);
    ASSERT_NE(map, nullptr);
    const std::vector<std::string> expected = groupNamesInFile(kStage);
    // Guards the comparison below: if the text search found nothing, two empty lists would agree
    // and prove nothing.
    ASSERT_GE(expected.size(), 5u);
    std::vector<std::string> names;
    for (const engine::TMXObjectGroup& group : map->getObjectGroups())
        names.push_back(group.getGroupName());
    EXPECT_EQ(names, expected);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const engine::TMXObjectGroup* group = map->getObjectGroup(name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getGroupName(), name);
    }
    EXPECT_EQ(map->getObjectGroup("no such group"), nullptr);
    EXPECT_TRUE(log.errors().empty());
}

// The map size stays in tiles and the tile size in pixels at both scales; only the content size
// and the objects are divided. At scale 2 the content is 160 x 128 instead of 320 x 256.
TEST_F(TMXTiledMapTest, SizesAndObjectsFollowTheContentScaleFactor) {
    struct Case {
        const char* label;
        float scale;
    };
    const Case cases[] = {{"scale 1", 1}, {"scale 2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The factor has to be set before the map is created, since it is applied while the file
        // is read.
        director()->setContentScaleFactor(c.scale);
        TMXTiledMap* map = TMXTiledMap::create(kStage);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getMapSize(), Size(10, 8));
        EXPECT_EQ(map->getTileSize(), Size(32, 32));
        EXPECT_EQ(map->getContentSize(), Size(320 / c.scale, 256 / c.scale));
        // The start point: x 64, y 160, 32 x 32 pixels from the top-left of a 256-pixel-high map.
        const engine::TMXObjectGroup* start = map->getObjectGroup("start_point");
        ASSERT_NE(start, nullptr);
        ASSERT_EQ(start->getObjects().size(), 1u);
        const engine::ValueMap& object = start->getObjects()[0].asValueMap();
        EXPECT_FLOAT_EQ(object.at("x").asFloat(), 64 / c.scale);
        // The file measures y downwards to the object's top, the node upwards to its bottom edge:
        // 256 - 160 - 32 = 64 at scale 1, and 32 at scale 2.
        EXPECT_FLOAT_EQ(object.at("y").asFloat(), (256 - 160 - 32) / c.scale);
        EXPECT_FLOAT_EQ(object.at("width").asFloat(), 32 / c.scale);
    }
}

TEST_F(TMXTiledMapTest, UnreadableMapsGiveNullAndOneErrorLine) {
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    const std::string broken = dir + "broken.tmx";
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kStage);
    // Half the text leaves the XML cut off before its closing tag. The stream is a temporary, so
    // the file is flushed and closed by the end of this statement, before the map is read.
    std::ofstream(broken) << text.substr(0, text.size() / 2);
    for (const std::string& file : {dir + "missing.tmx", broken}) {
        SCOPED_TRACE(file);
        // Each file starts with an empty log, so the count of one below is its own and not a
        // running total.
        log.clear();
        EXPECT_EQ(TMXTiledMap::create(file), nullptr);
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

}  // namespace
