// The title's Twitter share: a screen capture into "result.png", shared with the picture when the
// capture worked and with the text alone when it failed.

#include <filesystem>
#include <string>
#include <vector>

#include "MenuScreenTestSupport.h"
#include "Screens/ShareText.h"
#include "Screens/TitleLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"

namespace menu_screen_test {
namespace {

// Written out here instead of taken from TitleLayer, so that a changed message or hashtag fails
// the tests; only the store link is shared with the game.
const std::string kTitleShareText =
    std::string("ウェクソロで、ボールをゴールへ導くんだ！\n脳トレ系爆弾パズルが面白いよ！") +
    "\n#Krumpa #クイブラ #Quibra" + "\n【Storeはコチラ☆】" + ShareText::kStoreLink;

class TitleShareTest : public MenuScreenTest {
protected:
    // The button is a child of the icon menu, not of the title, hence the two lookups. The
    // function returns void because ASSERT_NE needs that.
    void pressTwitter(const TitleLayer* title) {
        const engine::Node* icons = title->getChildByTag(TitleLayer::kTagIconMenu);
        ASSERT_NE(icons, nullptr);
        tapOn(icons->getChildByTag(TitleLayer::kTagTwitter));
    }
    static std::string capturePath() {
        return engine::FileUtils::getInstance()->getWritablePath() + TitleLayer::kCaptureFileName;
    }
};

TEST_F(TitleShareTest, TheShareTextIsTheMessageTheHashtagsAndTheStoreLine) {
    EXPECT_EQ(TitleLayer::shareText(), kTitleShareText);
}

TEST_F(TitleShareTest, AFailedCaptureSharesTheTextAlone) {
    // The capture fails on this screen, which leads to the share with text alone.
    openScreen(kTallScreen);
    TitleLayer* title = TitleLayer::scene();
    show(title);
    clearHostCalls();
    pressTwitter(title);
    runFrames(1);
    const std::vector<std::string> expected = {
        "host: reportFlurryWithEvent(\"T_TWITTER\")",
        "host: showIndicator()",
        "host: hideIndicator()",
        "host: launchTwitterWithMessage(\"" + kTitleShareText + "\")",
    };
    // Comparing the whole list fixes the order as well: the indicator is hidden before the share
    // opens, and no other host call is made.
    EXPECT_EQ(hostCalls(), expected);
    EXPECT_NE(latestPlay(kButtonSound), 0u);
}

TEST_F(TitleShareTest, ACapturedScreenIsSharedWithItsPicture) {
    // Removes a picture left by an earlier run, so the one read below must come from this capture.
    // A missing file is no error.
    std::filesystem::remove(capturePath());
    ASSERT_TRUE(openOffscreenScreen(450, 800));
    TitleLayer* title = TitleLayer::scene();
    show(title);
    clearHostCalls();
    pressTwitter(title);
    runFrames(1);
    const std::vector<std::string> expected = {
        "host: reportFlurryWithEvent(\"T_TWITTER\")",
        "host: showIndicator()",
        "host: hideIndicator()",
        "host: launchTwitterWithImage(\"" + kTitleShareText + "\", \"" + capturePath() + "\")",
    };
    EXPECT_EQ(hostCalls(), expected);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(capturePath()));
    // The picture has the size of the offscreen screen opened above.
    EXPECT_EQ(picture.getWidth(), 450);
    EXPECT_EQ(picture.getHeight(), 800);
}

TEST_F(TitleShareTest, TheShareFinishesWhenTheTitleIsReplacedBeforeTheCaptureAnswers) {
    openScreen(kTallScreen);
    TitleLayer* title = TitleLayer::scene();
    show(title);
    clearHostCalls();
    title->twitterTouched(nullptr);
    // No frame runs between the press and this change, so the capture's answer finds the title
    // already replaced.
    director()->replaceScene(engine::Scene::create());
    runFrames(2);
    // Compares the pointer only; the title may be gone by now and must not be read through it.
    EXPECT_NE(director()->getRunningScene(), title);
    EXPECT_EQ(hostCallCount("host: hideIndicator()"), 1);
    EXPECT_EQ(hostCallCount("host: launchTwitterWithMessage(\"" + kTitleShareText + "\")"), 1);
}

}  // namespace
}  // namespace menu_screen_test
