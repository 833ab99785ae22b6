// The card HUD on the phone: its waits, shrink, flight and removal on a stopped clock, the loading card's
// outcome, the caller's completion run exactly once, and where the card is presented from.
#include "HUDTestScreen.h"
#include "support/Settle.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/ZarHUD/VeltmoorHUD.h"
#include "Veltmoor/ZarHUD/ZarHUDAssets.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using namespace platform;
using hudtest::TestScreen;

namespace {

// Runs the shared HUD on a simulated screen whose clock moves only when a test advances it. A
// typical test shows a card, steps until it has appeared, checks it at chosen moments and then
// steps until the HUD holds none. That last wait matters because the HUD is shared: a card still
// current would be taken for the next one by waitForCard(). Completions count into a member of the
// fixture, which is still alive while the destructor lets the remaining cards finish.
class CardHUDTest : public ::testing::Test
{
protected:
    ~CardHUDTest() override
    {
        // Let any card finish and go, so the shared presenter starts clean; cards released go on a later turn of
        // the event loop (one that never reached the screen as well), so let that turn come.
        TestScreen::advance(10);
        testsupport::settle({ .postedSoFar = true });
    }

    VeltmoorHUD& hud() { return VeltmoorHUD::sharedHUD(); }

    // Moves the clock in small steps, so animations that follow one another start when the last one ends.
    static void step(double seconds)
    {
        // The tolerance absorbs the drift of adding 0.01 repeatedly, so a duration that is a whole
        // number of steps gets no extra one.
        for (double t = 0; t < seconds - 1e-9; t += 0.01)
            TestScreen::advance(0.01);
    }

    // Steps the clock until the current card has appeared; answers whether it did.
    bool waitForCard()
    {
        // Gives up after 200 steps, two seconds of the stopped clock. The check comes before the
        // advance, so a card that has already appeared costs no time and the waits measured
        // afterwards stay accurate.
        for (int i = 0; i < 200; ++i) {
            VeltmoorHUDViewController* card = hud().hudViewController();
            if (card && card->isAppeared())
                return true;
            TestScreen::advance(0.01);
        }
        return false;
    }

    // Steps the clock until no card is left; answers whether that happened.
    bool waitForNoCard(double limit = 5)
    {
        for (double t = 0; t < limit; t += 0.01) {
            if (!hud().hudViewController())
                return true;
            TestScreen::advance(0.01);
        }
        // Looks once more, since the last advance in the loop may be the one that removed the
        // card.
        return !hud().hudViewController();
    }

    TestScreen screen;
    int completions = 0;
};

TEST_F(CardHUDTest, ResultCardWaitsByItsWordCountBeforeItShrinks)
{
    struct Case
    {
        QString message;
        double wait;
    };
    // Three words still get the short wait and four get the longer one. Splitting the last message
    // at every single space would give six pieces instead of three, and so the wrong wait.
    const Case cases[] = {
        { QStringLiteral("Saved"), 0.3 },
        { QStringLiteral("Added  to   your list"), 0.7 }, // four words: runs of spaces make no extra words
        { QStringLiteral("Saved  to   favorites"), 0.3 }, // exactly three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        hud().showWithSuccess(HUDStyle::light, c.message);
        ASSERT_TRUE(waitForCard());
        VeltmoorHUDViewController* card = hud().hudViewController();
        const double w = card->containerViewWidth();
        ASSERT_GT(w, 0);
        EXPECT_DOUBLE_EQ(card->hudContainerView()->cornerRadius(), w / 5) << "rounded at the first layout";
        EXPECT_TRUE(card->hudContainerView()->clipsToBounds());
        EXPECT_EQ(card->hudTitleLabel()->text(), c.message);

        // Stops just short of the end of the wait, then crosses it: for 0.3 the clock stands at
        // 0.28 and then at 0.31. The margin of 0.02 leaves room for the 0.01 step in which the
        // card was found to have appeared.
        TestScreen::advance(c.wait - 0.02);
        EXPECT_NE(card->imgTop(), w / 5) << "still waiting";
        TestScreen::advance(0.03);
        // The insets take their final values as soon as the shrink starts, so they can be checked
        // before it has played out. With a width of 100 each becomes 20.
        EXPECT_DOUBLE_EQ(card->imgTop(), w / 5);
        EXPECT_DOUBLE_EQ(card->imgLeading(), w / 5);
        EXPECT_DOUBLE_EQ(card->imgTrailing(), w / 5);

        TestScreen::advance(0.3); // the shrink is over
        EXPECT_DOUBLE_EQ(card->hudTitleLabel()->alpha(), 0);
        // The radius grows from a fifth of the width to half of it, from 20 to 50 for a width of
        // 100.
        EXPECT_DOUBLE_EQ(card->hudContainerView()->cornerRadius(), w / 2);
        EXPECT_TRUE(waitForNoCard()) << "without a destination the card is taken away";
    }
}

TEST_F(CardHUDTest, CardWithADestinationFliesThereAndIsThenRemoved)
{
    const QPointF destination(40, 80);
    hud().showWithError(HUDStyle::light, QStringLiteral("Removed"), destination);
    ASSERT_TRUE(waitForCard());
    // Both are held weakly because the HUD may delete them while the clock is stepped below.
    QPointer<VeltmoorHUDViewController> card = hud().hudViewController();
    QPointer<View> container = card->hudContainerView();
    // Small steps are needed here: the flight starts only once the shrink has ended, and one large
    // advance would not play them in turn. The total is 0.8 seconds, with the flight running from
    // 0.6 to 1.0.
    step(0.3 + 0.3 + 0.2); // wait, shrink, half the flight
    ASSERT_TRUE(container);
    // Halfway through, the container already reports the end of the flight, because the properties
    // hold the target values while the animation plays.
    EXPECT_EQ(container->center(), destination);
    EXPECT_EQ(container->transform(), QTransform::fromScale(0.2, 0.2));
    // Brings the total to 1.05 seconds, just past the end of the flight.
    step(0.25);
    EXPECT_TRUE(!container || !container->superview()) << "the card leaves before the HUD is removed";
    EXPECT_TRUE(waitForNoCard());
    EXPECT_EQ(screen.root->presentedViewController(), nullptr);
}

TEST_F(CardHUDTest, LoadingCardWaitsForItsOutcome)
{
    // Called without arguments, so the style and title checked below are the defaults.
    hud().showLoading();
    ASSERT_TRUE(waitForCard());
    VeltmoorHUDViewController* card = hud().hudViewController();
    EXPECT_EQ(card->currentStyle, HUDStyle::light);
    EXPECT_EQ(card->hudTitleLabel()->text(), QStringLiteral("Saving ..."));
    EXPECT_EQ(card->hudImageView()->image(),
        ZarHUDAssets::bundledImage(VeltmoorHUDViewController::loadingImage, QSize(240, 240)));
    const double top = card->imgTop();
    // Five seconds is far longer than the wait of any result card in these tests, so a timer
    // started by mistake would have moved or removed the card.
    TestScreen::advance(5);
    EXPECT_EQ(hud().hudViewController(), card) << "no timer before the outcome";
    EXPECT_EQ(card->imgTop(), top);
    hud().completeLoadingWithSuccess(true, QStringLiteral("Saved"));
    EXPECT_TRUE(waitForNoCard());
}

TEST_F(CardHUDTest, OutcomeMorphsTheCardAndTheCallbackRunsOnceAfterItHasGone)
{
    struct Case
    {
        bool success;
        QString text;
        double wait;
        QString image;
    };
    const Case cases[] = {
        { false, QStringLiteral("Failed"), 2.0, VeltmoorHUDViewController::errorImageName },
        { true, QStringLiteral("Saved to your list"), 2.5, VeltmoorHUDViewController::successImageName },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The cases share one fixture, so the count starts again for each.
        completions = 0;
        hud().showLoading(HUDStyle::light, QStringLiteral("Saving ..."));
        ASSERT_TRUE(waitForCard());
        VeltmoorHUDViewController* card = hud().hudViewController();
        hud().completeLoadingWithSuccess(c.success, c.text, [this] { ++completions; });
        TestScreen::advance(0.5);
        // The outcome changes the card already on screen: the same controller now shows the new
        // image and text.
        EXPECT_EQ(card->hudImageView()->image(), ZarHUDAssets::bundledImage(c.image, QSize(240, 240)));
        EXPECT_EQ(card->hudTitleLabel()->text(), c.text);
        // Together with the half second above this reaches 0.02 before the end of the wait, 1.98
        // for the first case and 2.48 for the second. The card must still be there and the caller
        // not yet told.
        TestScreen::advance(c.wait - 0.5 - 0.02);
        EXPECT_EQ(hud().hudViewController(), card);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(waitForNoCard());
        EXPECT_EQ(completions, 1);
    }

    // A later card's removal does not run the earlier caller's completion again.
    hud().showWithSuccess(HUDStyle::light, QStringLiteral("Saved"));
    ASSERT_TRUE(waitForCard());
    EXPECT_TRUE(waitForNoCard());
    EXPECT_EQ(completions, 1);
}

TEST_F(CardHUDTest, OutcomeWithoutACardStillCallsBack)
{
    ASSERT_EQ(hud().hudViewController(), nullptr);
    hud().completeLoadingWithSuccess(true, QStringLiteral("Saved"), [this] { ++completions; });
    // The clock is not advanced in between, so with no card to wait for the completion has to run
    // within the call itself.
    EXPECT_EQ(completions, 1);
}

TEST_F(CardHUDTest, CardThatCouldNotBeShownStillEndsAndCallsBack)
{
    screen.mainWindow->setVisible(false); // no key window to present from
    ASSERT_EQ(screen.screen->keyWindow(), nullptr);
    hud().showLoading();
    // The HUD keeps a card even though nothing could present it. Such a card never appears, so the
    // outcome must end it at once instead of waiting for an animation; the checks after it run
    // without advancing the clock.
    ASSERT_NE(hud().hudViewController(), nullptr);
    EXPECT_EQ(hud().hudViewController()->presentingViewController(), nullptr);
    hud().completeLoadingWithSuccess(true, QStringLiteral("Saved"), [this] { ++completions; });
    EXPECT_EQ(hud().hudViewController(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(CardHUDTest, DarkStylePaintsTheCardGreyWithWhiteImageAndText)
{
    hud().showLoading(HUDStyle::dark);
    ASSERT_TRUE(waitForCard());
    VeltmoorHUDViewController* card = hud().hudViewController();
    // The first pass checks the loading card and then gives the outcome; the second repeats the
    // same checks on the same card once its image and text have changed, so the morph must keep
    // the dark colours.
    for (const char* moment : { "loading", "after the morph" }) {
        SCOPED_TRACE(moment);
        EXPECT_EQ(card->hudContainerView()->backgroundColor(), Constants::Colors::grayColor());
        EXPECT_EQ(card->hudTitleLabel()->textColor(), QColor(Qt::white));
        EXPECT_EQ(card->hudImageView()->tintColor(), QColor(Qt::white));
        // Template rendering is what makes the image take the white tint instead of its own
        // colours.
        EXPECT_EQ(card->hudImageView()->renderingMode(), ImageRenderingMode::alwaysTemplate);
        if (QLatin1String(moment) == QLatin1String("loading")) {
            hud().completeLoadingWithSuccess(true, QStringLiteral("Saved"));
            TestScreen::advance(0.5);
        }
    }
    EXPECT_TRUE(waitForNoCard());
}

TEST_F(CardHUDTest, CardIsPresentedByTheVisibleScreenOfTheSelectedTab)
{
    auto* top = new ViewController;
    auto* navigation = new NavigationController(top);
    auto* tabs = new TabBarController;
    tabs->setViewControllers({ navigation, new ViewController });
    tabs->setSelectedIndex(0);
    screen.mainWindow->setRootViewController(tabs);
    TestScreen::advance(0.1);

    hud().showWithSuccess(HUDStyle::light, QStringLiteral("Saved"));
    ASSERT_TRUE(waitForCard());
    // The presenter is found by going down from the tab bar controller through the selected
    // navigation controller to the screen it shows, not by taking the window's root.
    EXPECT_EQ(hud().hudViewController()->presentingViewController(), top);
    EXPECT_EQ(hud().hudViewController()->modalPresentationStyle(), ModalPresentationStyle::overCurrentContext);
    EXPECT_TRUE(waitForNoCard());
}

TEST_F(CardHUDTest, NewCardTakesTheOldOnesPlace)
{
    hud().showLoading();
    ASSERT_TRUE(waitForCard());
    // Held weakly, since showing the next card may delete this one. The loading card gets no
    // outcome here; the new card alone has to displace it.
    QPointer<VeltmoorHUDViewController> first = hud().hudViewController();
    hud().showWithSuccess(HUDStyle::light, QStringLiteral("Saved"));
    ASSERT_TRUE(waitForCard());
    EXPECT_NE(hud().hudViewController(), first.data());
    // The old card may already be deleted or still await deletion, but it must no longer be
    // presented.
    EXPECT_TRUE(!first || !first->presentingViewController());
    EXPECT_TRUE(waitForNoCard());
}

TEST_F(CardHUDTest, Gallery)
{
    struct Shot
    {
        const char* name;
        std::function<void()> show;
    };
    const Shot shots[] = {
        { "hud-card-success-light-phone.png",
            [this] { hud().showWithSuccess(HUDStyle::light, QStringLiteral("Saved to favorites")); } },
        { "hud-card-loading-dark-phone.png", [this] { hud().showLoading(HUDStyle::dark); } },
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        shot.show();
        ASSERT_TRUE(waitForCard());
        // Well inside the 0.3 wait of a three-word message, so the picture is taken before the
        // card starts to shrink.
        TestScreen::advance(0.1);
        EXPECT_TRUE(screen.screen->grab().toImage().save(hudtest::galleryPath(QString::fromLatin1(shot.name))));
        // Without an outcome the loading card would stay, and the wait below would run out after
        // five seconds.
        if (hud().hudViewController()->currentType == HUDType::loading)
            hud().completeLoadingWithSuccess(true, QStringLiteral("Saved"));
        EXPECT_TRUE(waitForNoCard());
    }
}

} // namespace
