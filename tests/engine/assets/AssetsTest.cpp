// The committed assets load through the engine's own readers, with the names and sizes the game uses.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/formats/BMFontReader.h"
#include "engine/formats/ParticleConfigReader.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/GraphicsDriver.h"

namespace {

using engine::Director;
using engine::FileUtils;
using engine::SpriteFrameCache;

// Loaded together into one cache before a frame is looked up, so the test finds a frame in
// whichever sheet holds it and does not tie it to one.
const std::vector<std::string> kSheets = {
    "main_gameimage_effect.plist", "main_gameimage.plist",        "title_gameimage.plist",
    "help_gameimage.plist",        "main_select_gameimage.plist", "loading/main_gameimage_loading.plist",
    "ending_gameimage.plist",
};

// Every frame the game names, in pixels at content scale 2; 0 x 0 where only presence matters.
struct FrameCase {
    std::string name;
    // A width of 0 turns off the comparison of both numbers; the height is then not read.
    int width;
    int height;
};

// Lists single names by hand and builds the numbered ones in loops: 8 effect frames, 14 line
// textures (7 colours by 2 layers) and 50 stage pictures. A numbered series that grows needs its
// loop bound raised here, or the new frames go unchecked.
std::vector<FrameCase> gameFrames() {
    std::vector<FrameCase> frames = {
        {"main_bomb_1.png", 62, 68},
        {"main_bomb_2.png", 62, 68},
        {"main_ball.png", 40, 40},
        {"main_ball_mark.png", 8, 8},
        {"goal_texture.png", 80, 80},
        {"background_texture.png", 0, 0},
        {"main_btn_backgame.png", 0, 0},
        {"main_btn_backtitle.png", 0, 0},
        {"main_btn_quibra.png", 0, 0},
        {"main_cutin.png", 0, 0},
        {"main_frame_pause.png", 0, 0},
        {"main_frame_restart.png", 0, 0},
        {"main_frame_score.png", 0, 0},
        {"main_icon_bomb.png", 0, 0},
        {"main_pause.png", 0, 0},
        {"main_taptostart.png", 0, 0},
        {"title_back_1.png", 640, 960},
        {"title_back_2.png", 0, 0},
        {"title_ball.png", 0, 0},
        {"title_ball_mark.png", 0, 0},
        {"title_btn_quibra.png", 0, 0},
        {"title_btn_start.png", 0, 0},
        {"title_btn_worldranking.png", 0, 0},
        {"title_icon_help.png", 0, 0},
        {"title_icon_speaker_off.png", 0, 0},
        {"title_icon_speaker_on.png", 0, 0},
        {"title_icon_twitter.png", 0, 0},
        {"title_new.png", 0, 0},
        {"title_title.png", 0, 0},
        {"help_back.png", 640, 960},
        {"help_btn_left.png", 0, 0},
        {"help_btn_right.png", 0, 0},
        {"help_help.png", 0, 0},
        {"help_point.png", 0, 0},
        {"main_select_left.png", 0, 0},
        {"main_select_right.png", 0, 0},
        {"main_select_stage_lock.png", 0, 0},
        {"main_select_title.png", 0, 0},
        {"main_select_titleback.png", 0, 0},
        {"loading_btn_gamestart.png", 0, 0},
        {"loading_gage_empty.png", 0, 0},
        {"loading_gage_full.png", 0, 0},
        {"loading_text.png", 0, 0},
        {"ending_allstageclear.png", 0, 0},
        {"ending_btn_nextstage.png", 0, 0},
        {"ending_btn_retry.png", 0, 0},
        {"ending_btn_stage.png", 0, 0},
        {"ending_btn_title.png", 0, 0},
        {"ending_btn_twitter.png", 0, 0},
        {"ending_detailback.png", 0, 0},
        {"ending_gameover.png", 0, 0},
        {"ending_newrecord.png", 0, 0},
        {"ending_stageclear.png", 0, 0},
    };
    for (int i = 1; i <= 4; ++i) {
        frames.push_back({"main_effect_blast_" + std::to_string(i) + ".png", 266, 266});
        frames.push_back({"main_effect_ball_" + std::to_string(i) + ".png", 0, 0});
    }
    for (const char* colour : {"blue", "lightblue", "green", "yellow", "pink", "violet", "red"}) {
        for (int layer = 1; layer <= 2; ++layer)
            frames.push_back(
                {std::string("line_texture_") + colour + "_" + std::to_string(layer) + ".png", 40, 14});
    }
    for (int stage = 1; stage <= 50; ++stage)
        frames.push_back({"main_select_stage_" + std::to_string(stage) + ".png", 0, 0});
    return frames;
}

class AssetsTest : public testing::Test {
protected:
    // The view is 640 by 960 and the design 320 by 480, which agrees with the content scale of 2
    // (640 / 320). The search paths let the tests name a file without its folder. FileUtils and
    // Director are shared by the whole process, so TearDown has to undo this.
    void SetUp() override {
        engine::NoRenderView* view = engine::NoRenderView::create("assets", 640, 960);
        view->setDesignResolutionSize(320, 480);
        Director::getInstance()->setOpenGLView(view);
        Director::getInstance()->setContentScaleFactor(2.0f);
        FileUtils::getInstance()->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths({});
        Director::getInstance()->end();
    }
};

// Works in two passes: first the sheets go into the shared cache, then the frames are looked up by
// name. A wrong size is only an EXPECT, so the remaining frames are still checked, while an absent
// frame ends the test at the ASSERT, because the next step dereferences the lookup's result.
TEST_F(AssetsTest, EverySheetHoldsEveryFrameTheGameNamesAtItsSize) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const std::string& sheet : kSheets) {
        cache->addSpriteFramesWithFile(sheet);
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    for (const FrameCase& c : gameFrames()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(cache->hasSpriteFrame(c.name));
        const engine::Size pixels = cache->getSpriteFrameByName(c.name)->getOriginalSizeInPixels();
        if (c.width > 0) {
            EXPECT_EQ(pixels.width, c.width);
            EXPECT_EQ(pixels.height, c.height);
        } else {
            EXPECT_GT(pixels.width, 0);
            EXPECT_GT(pixels.height, 0);
        }
    }
}

// Pictures that are loaded as files of their own, not as frames of a sheet. For
// title_btn_moreapps.png the size is left open with 0 x 0, and only the decoding counts.
TEST_F(AssetsTest, SeparatePicturesDecode) {
    const struct {
        const char* file;
        int width;
        int height;
    } cases[] = {{"background_texture.png", 256, 256}, {"title_btn_moreapps.png", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(c.file));
        if (c.width > 0) {
            EXPECT_EQ(image.getWidth(), c.width);
            EXPECT_EQ(image.getHeight(), c.height);
        }
    }
}

TEST_F(AssetsTest, BitmapFontsCoverTheHudTextAndTheirPagesDecode) {
    for (const char* file : {"fonts/main_font.fnt", "fonts/time_font_white.fnt"}) {
        SCOPED_TRACE(file);
        std::unique_ptr<engine::BMFontData> font = engine::BMFontReader::read(file);
        ASSERT_TRUE(font);
        // The characters are all ASCII, so the cast gives their code directly ('A' becomes 65).
        // One above 127 would turn into a huge number where char is signed and would not match its
        // code.
        for (char ch : std::string("STAGE0123456789/: ABCXYZabcxyz.!?"))
            EXPECT_TRUE(font->chars.count(static_cast<uint32_t>(ch))) << "missing '" << ch << "'";
        ASSERT_FALSE(font->pages.empty());
        engine::Image page;
        EXPECT_TRUE(page.initWithImageFile(font->pages.front().path));
    }
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist("fonts/Quibra_Basic.ttf"));
}

// A particle file names its texture or carries it as data inside itself, and the test decodes
// whichever the reader delivered. Only test_particle_circles.plist is marked finite; for the other
// one the duration is left unchecked.
TEST_F(AssetsTest, ParticleFilesReadWithTheirTextures) {
    const struct {
        const char* file;
        bool finite;
    } cases[] = {{"test_particle_circles.plist", true}, {"ending_particle.plist", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<engine::ParticleConfig> config = engine::ParticleConfigReader::read(c.file);
        ASSERT_TRUE(config);
        EXPECT_GT(config->maxParticles, 0);
        // The goal burst must end by itself, so that it can remove itself.
        if (c.finite) {
            EXPECT_GT(config->duration, 0);
        }
        engine::Image texture;
        if (!config->texturePath.empty()) {
            EXPECT_TRUE(texture.initWithImageFile(config->texturePath));
        } else {
            EXPECT_TRUE(texture.initWithImageData(reinterpret_cast<const uint8_t*>(config->imageData.data()),
                                                  config->imageData.size()));
        }
    }
}

// Decodes each sound through SDL_mixer into memory and works out its length from the number of
// bytes. The set-up runs in order, the audio subsystem, the MP3 decoder and then the device,
// before a chunk is loaded; the end of the test closes them in reverse.
TEST(AssetSounds, EveryMp3DecodesAtTheLengthItsRoleNeeds) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Mix_Init returns the set of decoders that are ready, so the MP3 bit has to be picked out of
    // it.
    ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other values than requested, and Mix_LoadWAV converts to the real
    // ones, so the length has to be computed from these.
    Mix_QuerySpec(&frequency, &format, &channels);

    const struct {
        const char* file;
        double minSeconds;
        double maxSeconds;
    } cases[] = {
        {"SE_Enter.mp3", 0.02, 0.5},   {"SE_Clear.mp3", 0.5, 4.0}, {"SE_Explo.mp3", 0.3, 3.0},
        {"SE_GameOver.mp3", 0.5, 4.0}, {"SE_Goal.mp3", 0.2, 3.0},  {"SE_Bound.mp3", 0.02, 0.15},
        {"SE_Jump.mp3", 0.05, 1.5},    {"SE_Coin.mp3", 0.05, 1.5}, {"BGM_Title.mp3", 20, 40},
        {"BGM_InGame.mp3", 20, 40},    {"BGM_Result.mp3", 20, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // SDL_mixer opens the file itself and knows nothing of FileUtils, so the path is built in
        // full.
        const std::string path = std::string(WEXOLO_RESOURCES_DIR) + "/sounds/" + c.file;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // At 44100 Hz, 2 channels and 16 bits this is 44100 * 2 * 2 = 176400 bytes a second, so
        // the 0.15 s limit of SE_Bound.mp3 stands at 26460 bytes.
        const double bytesPerSecond = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        const double seconds = chunk->alen / bytesPerSecond;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Needs a GL context before the program can be made, and gets an offscreen one of 16 by 16, ample
// since nothing is drawn. The shaders are named without a folder, and this test sets no search
// path of its own.
TEST(AssetShaders, GreyShaderCompilesOffscreen) {
    engine::GLContext::Options options;
    options.offscreen = true;
    options.width = 16;
    options.height = 16;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(options);
    ASSERT_TRUE(context);
    wexolo_test::keepGraphicsDriverResident();
    engine::GLProgram* program = engine::GLProgram::createWithFilenames("gray.vsh", "gray.fsh");
    EXPECT_NE(program, nullptr);
    // The program goes while its context is still current.
    engine::AutoreleasePool::current().clear();
}

}  // namespace
