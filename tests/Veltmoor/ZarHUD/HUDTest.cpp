// The one-call HUD front: content built per type, show, hide and flash timing through the shared HUD.
#include "HUDTestScreen.h"

#include "Veltmoor/ZarHUD/HUD.h"
#include "Veltmoor/ZarHUD/ZarHUDErrorView.h"
#include "Veltmoor/ZarHUD/ZarHUDProgressView.h"
#include "Veltmoor/ZarHUD/ZarHUDRotatingImageView.h"
#include "Veltmoor/ZarHUD/ZarHUDSuccessView.h"
#include "Veltmoor/ZarHUD/ZarHUDSystemActivityIndicatorView.h"
#include "Veltmoor/ZarHUD/ZarHUDTextView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using hudtest::TestScreen;

namespace {

// Drives the static HUD calls on a stopped clock and checks what they do to the one shared HUD
// behind them. Time moves only through TestScreen::advance, so a test shows or flashes content,
// steps the clock to either side of a limit and asks whether the HUD is still up. Two times recur:
// the minimum display time of 1 s and the fade of 0.175 s. Completions write into the log, which
// proves both their order and the finished flag they got. The HUD outlives each test, so its state
// must be put back at the end.
class HUDTest : public ::testing::Test
{
protected:
    // The first hide may be held back by a minimum time still running, so the clock moves on 5 s,
    // enough for that time and the fade. This body runs before the members are destroyed, so a
    // completion called here still finds the log.
    ~HUDTest() override
    {
        // Leave the shared HUD hidden and idle for the next test.
        HUD::hide(false, {});
        TestScreen::advance(5);
        HUD::hide(false, {});
    }

    TestScreen screen;
    QStringList log;
};

TEST_F(HUDTest, EachContentTypeBuildsItsView)
{
    const QImage image(8, 8, QImage::Format_ARGB32);
    struct Case
    {
        // An empty title means that the view's title label must be empty too.
        HUDContentType content;
        std::function<bool(View*)> isExpected;
        QString title;
    };
    // The typeid rows demand exactly the square base class; a dynamic_cast would also accept a
    // view derived from it and miss a wrong choice.
    const Case cases[] = {
        { HUDContentType::makeImage(image), [](View* v) { return typeid(*v) == typeid(ZarHUDSquareBaseView); }, {} },
        { HUDContentType::makeRotatingImage(image), [](View* v) { return dynamic_cast<ZarHUDRotatingImageView*>(v); },
            {} },
        { HUDContentType::labeledSuccess("Saved", "All done"),
            [](View* v) { return dynamic_cast<ZarHUDSuccessView*>(v); }, "Saved" },
        { HUDContentType::labeledError("Failed", {}), [](View* v) { return dynamic_cast<ZarHUDErrorView*>(v); },
            "Failed" },
        { HUDContentType::labeledProgress("Loading", {}), [](View* v) { return dynamic_cast<ZarHUDProgressView*>(v); },
            "Loading" },
        { HUDContentType::labeledImage(image, "Photo", "1 of 3"),
            [](View* v) { return typeid(*v) == typeid(ZarHUDSquareBaseView); }, "Photo" },
        { HUDContentType::labeledRotatingImage(image, "Turning", {}),
            [](View* v) { return dynamic_cast<ZarHUDRotatingImageView*>(v); }, "Turning" },
        { HUDContentType::success(), [](View* v) { return dynamic_cast<ZarHUDSuccessView*>(v); }, {} },
        { HUDContentType::error(), [](View* v) { return dynamic_cast<ZarHUDErrorView*>(v); }, {} },
        { HUDContentType::progress(), [](View* v) { return dynamic_cast<ZarHUDProgressView*>(v); }, {} },
        { HUDContentType::systemActivity(), [](View* v) { return dynamic_cast<ZarHUDSystemActivityIndicatorView*>(v); },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.content.kind));
        // makeContentView hands over a plain pointer that the caller owns, hence the unique_ptr.
        std::unique_ptr<View> view(c.content.makeContentView());
        EXPECT_TRUE(c.isExpected(view.get()));
        // Views not built on the square layout skip the title check. A row without a title holds a
        // null QString, which Qt compares equal to an empty one.
        if (auto* square = dynamic_cast<ZarHUDSquareBaseView*>(view.get())) {
            EXPECT_EQ(square->titleLabel()->text(), c.title);
        }
    }
    std::unique_ptr<View> label(HUDContentType::label(QString()).makeContentView());
    auto* text = dynamic_cast<ZarHUDTextView*>(label.get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->titleLabel()->text().isEmpty()) << "a label without text shows an empty text view";
}

TEST_F(HUDTest, ShowReplacesTheContentForLaterShowsToo)
{
    // Different content goes in first, so the success view found below can only have come from
    // HUD::show.
    ZarHUD::sharedHUD().setContentView(new hudtest::RecordingContent);
    HUD::show(HUDContentType::success());
    EXPECT_TRUE(HUD::isVisible());
    EXPECT_NE(dynamic_cast<ZarHUDSuccessView*>(ZarHUD::sharedHUD().contentView()), nullptr);
    HUD::hide(false, {});
    // The hide falls inside the minimum time, so the HUD goes at 1.0 + 0.175 = 1.175 s, just
    // before this point.
    TestScreen::advance(1.2);
    EXPECT_FALSE(HUD::isVisible());

    ZarHUD::sharedHUD().show();
    EXPECT_NE(dynamic_cast<ZarHUDSuccessView*>(ZarHUD::sharedHUD().contentView()), nullptr);
}

TEST_F(HUDTest, FlashShowsForTheMinimumTimeThenFades)
{
    HUD::flash(HUDContentType::labeledError("Failed", {}));
    TestScreen::advance(0.99);
    EXPECT_TRUE(HUD::isVisible());
    // One advance crosses the end of the minimum time and the whole fade, reaching 1.175 s.
    TestScreen::advance(0.01 + 0.175);
    EXPECT_FALSE(HUD::isVisible());
}

TEST_F(HUDTest, UnanimatedHideIsHeldBackAndFadedInsideTheMinimumTimeAndAtOnceAfterIt)
{
    HUD::show(HUDContentType::progress());
    HUD::hide([this](bool finished) { log.append(finished ? "held:1" : "held:0"); });
    // At exactly 1.0 s the held hide has only begun its fade, so the HUD still counts as visible.
    TestScreen::advance(1.0);
    EXPECT_TRUE(HUD::isVisible()) << "held back, then faded";
    TestScreen::advance(0.175);
    EXPECT_FALSE(HUD::isVisible());

    HUD::show(HUDContentType::progress());
    // Past the minimum time the hide takes effect inside the call, so the clock isn't moved before
    // the checks.
    TestScreen::advance(1.5);
    HUD::hide([this](bool finished) { log.append(finished ? "now:1" : "now:0"); });
    EXPECT_FALSE(HUD::isVisible());
    EXPECT_EQ(log, (QStringList { "held:1", "now:1" }));
}

TEST_F(HUDTest, FlashWithDelayAppliesTheDelayOnlyPastTheMinimumTime)
{
    // Flashing a hidden HUD starts a new minimum time, which replaces the 3 s delay: it is gone at
    // 1.175 s, not at 3.175 s.
    HUD::flash(HUDContentType::success(), 3.0, [this](bool finished) { log.append(finished ? "a:1" : "a:0"); });
    TestScreen::advance(1.175);
    EXPECT_FALSE(HUD::isVisible()) << "a hidden HUD fades after its minimum time";
    EXPECT_EQ(log, QStringList { "a:1" });

    HUD::show(HUDContentType::progress());
    TestScreen::advance(1.5);
    // The HUD has been up for 1.5 s, so no minimum time is running and the delay counts from here:
    // still up at 2.9 s, gone at 3.175 s.
    HUD::flash(HUDContentType::success(), 3.0, [this](bool finished) { log.append(finished ? "b:1" : "b:0"); });
    TestScreen::advance(2.9);
    EXPECT_TRUE(HUD::isVisible());
    TestScreen::advance(0.1 + 0.175);
    EXPECT_FALSE(HUD::isVisible());
    EXPECT_EQ(log, (QStringList { "a:1", "b:1" }));
}

TEST_F(HUDTest, SwitchesForwardToTheSharedHUD)
{
    HUD::setDimsBackground(true);
    EXPECT_TRUE(ZarHUD::sharedHUD().dimsBackground());
    HUD::setDimsBackground(false);
    HUD::setAllowsInteraction(true);
    EXPECT_TRUE(ZarHUD::sharedHUD().userInteractionOnUnderlyingViewsEnabled());
    // The two switches are opposites: letting touches through to the app means the HUD's window
    // takes none itself.
    EXPECT_FALSE(ZarHUD::sharedHUD().window()->isUserInteractionEnabled());
    // Also puts the shared HUD back for the tests that follow.
    HUD::setAllowsInteraction(false);
    EXPECT_TRUE(ZarHUD::sharedHUD().window()->isUserInteractionEnabled());
}

} // namespace
