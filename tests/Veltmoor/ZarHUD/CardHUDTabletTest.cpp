// The card HUD on the tablet: the card sits in the middle of the shell at the tablet's HUD frame, fades in and
// out, and the caller hears the end once.
#include "HUDTestScreen.h"

#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/ZarHUD/VeltmoorHUD.h"

#include <gtest/gtest.h>

using namespace platform;
using hudtest::TestScreen;

namespace {

// Drives the shared HUD on a tablet-profile screen, moving the clock by hand and reading the card
// back through hudViewController(). The HUD outlives each test, so the destructor runs the clock
// on for ten seconds while the screen and the counter still exist; a card left over would
// otherwise carry into the next test.
class CardHUDTabletTest : public ::testing::Test
{
protected:
    CardHUDTabletTest()
        : screen(DeviceProfile::tablet())
    {
    }
    ~CardHUDTabletTest() override { TestScreen::advance(10); }

    VeltmoorHUD& hud() { return VeltmoorHUD::sharedHUD(); }

    static void step(double seconds)
    {
        // Summing 0.01 drifts, so the small tolerance stops rounding from adding a step: 0.3 takes
        // 30 steps, not 31.
        for (double t = 0; t < seconds - 1e-9; t += 0.01)
            TestScreen::advance(0.01);
    }

    TestScreen screen;
    int completions = 0;
};

TEST_F(CardHUDTabletTest, CardFadesInAtTheHUDFrameInsideTheShell)
{
    ASSERT_FALSE(DeviceManager::sharedInstance().iPhone());
    hud().showLoading(HUDStyle::light);
    VeltmoorHUDViewController* card = hud().hudViewController();
    ASSERT_NE(card, nullptr);
    // Here the card is a child of the shell's controller, whereas on the phone it is presented
    // modally.
    EXPECT_EQ(card->parentViewController(), screen.root);
    // Whole points on screen.
    EXPECT_EQ(card->view()->frame().toRect(), UIConstants::iPad::HUD::Frame.value().toRect());
    EXPECT_EQ(screen.root->view()->subviews().last(), card->view()) << "above everything in the shell";
    step(VeltmoorHUD::tabletFadeDuration + 0.05);
    EXPECT_DOUBLE_EQ(card->view()->alpha(), 1.0);

    hud().completeLoadingWithSuccess(false, QStringLiteral("Failed"), [this] { ++completions; });
    step(2.0 + VeltmoorHUD::tabletFadeDuration + 0.1);
    EXPECT_EQ(hud().hudViewController(), nullptr);
    EXPECT_EQ(completions, 1);
    // Three more seconds with no card left would expose a second run of the completion.
    step(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(CardHUDTabletTest, ResultCardShrinksAndGoesByItself)
{
    hud().showWithSuccess(HUDStyle::dark, QStringLiteral("Saved"));
    VeltmoorHUDViewController* card = hud().hudViewController();
    ASSERT_NE(card, nullptr);
    step(0.4);
    EXPECT_TRUE(card->isAppeared());
    const double w = card->containerViewWidth();
    step(0.3);
    // Some 0.7 seconds in, the shrink has begun and the image inset already holds its final value,
    // a fifth of the card's width.
    EXPECT_DOUBLE_EQ(card->imgTop(), w / 5);
    step(0.3 + VeltmoorHUD::tabletFadeDuration + 0.1);
    EXPECT_EQ(hud().hudViewController(), nullptr);
}

TEST_F(CardHUDTabletTest, Gallery)
{
    hud().showWithSuccess(HUDStyle::light, QStringLiteral("Added to your list"));
    step(0.35);
    EXPECT_TRUE(screen.screen->grab().toImage().save(hudtest::galleryPath("hud-card-success-light-tablet.png")));
    step(3);
    hud().showLoading(HUDStyle::dark);
    step(0.35);
    EXPECT_TRUE(screen.screen->grab().toImage().save(hudtest::galleryPath("hud-card-loading-dark-tablet.png")));
    // A loading card has no timer of its own, so it needs an outcome before it can leave.
    hud().completeLoadingWithSuccess(true, QStringLiteral("Saved"));
    step(3);
    EXPECT_EQ(hud().hudViewController(), nullptr);
}

} // namespace
