// The onboarding's pieces without a server: the stories and their flags, the margin that keeps a hint over an
// edge, the hint arrow and bodies (with their pictures, gallery/hint-views-phone.png and -tablet.png) and the set-up
// every coach-mark controller of the app gets.
#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/HintArrowView.h"
#include "Veltmoor/App/HintTextView.h"
#include "Veltmoor/App/HintTitleDescriptionButtonView.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/OnboardingStory.h"
#include "Veltmoor/Constants/CoachmarkMarginAdjustment.h"
#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "support/Gallery.h"
#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::CoachMarkArrowOrientation;

namespace {

// Two kinds of state outlive a test here: the shared manager's current story and registered
// screens, and the story flags in the preference store. The fixture clears both, so a test may
// assume that no story is recorded and no screen is ready when its body starts.
class Onboarding : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // The manager's reset() keeps recorded stories, so the flags need this clearing of their
        // own. Without it, a story marked by one test could still count as shown in the next.
        testsupport::clearFirstTimeTours();
        OnboardingProcessManager::sharedManager().reset();
    }
    void TearDown() override
    {
        // Runs before the base class tears down, so the next test does not inherit a current story
        // or a ready screen from this one.
        OnboardingProcessManager::sharedManager().reset();
        NetworkTestBase::TearDown();
    }
};

// A window of the device with the views added straight to it.
struct Stage
{
    // A non-fatal EXPECT is used because gtest's ASSERT macros cannot be used in a constructor. If
    // the window is not exposed in time the failure is recorded and the test body still runs.
    explicit Stage(const platform::DeviceProfile& profile) : ui(profile)
    {
        ui.show(new platform::ViewController);
        ui.screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui.screen.get()));
    }
    // The frame is set only after the view has its parent, and layout is forced at once so that
    // labels have their final frames before a click or a picture. Raising puts the view above the
    // controller's own content, which would otherwise cover it.
    void add(platform::View* view, const QRectF& frame)
    {
        ui.window->addSubview(view);
        view->setFrame(frame);
        view->layoutIfNeeded();
        view->raise();
    }
    uitest::ScreenFixture ui;
};

// Measures the height for the given width at the moment of the call, so texts must be set before
// it. A later change of text does not update the returned rectangle.
QRectF placed(platform::View* body, double x, double y, double width)
{
    return QRectF(x, y, width, body->sizeThatFits(QSizeF(width, 0)).height());
}

} // namespace

TEST_F(Onboarding, StoriesAreTheirNamesAndOnlyTheNineNamesMakeAStory)
{
    // The order matters as well as the spelling, because the loop below compares by position with
    // allCases().
    const QStringList names { "NoStory", "InitialStory", "InitialStoryManuallyStarted", "ComparisonIntroduction",
        "SearchFormFirstTimeVisitedStory", "ChartsViewFirstChartCreatedStory",
        "SearchFormSingleAmenityButtonTappedStory", "CompareViewSingleFirstTimeLoadedStory",
        "PropertyDetailViewSingleFirstTimeLoadedStory" };
    // Fatal on purpose: the loop indexes allCases() with positions from this list, and a shorter
    // list would be read out of range.
    ASSERT_EQ(OnboardingStory::allCases().size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const OnboardingStory story = OnboardingStory::allCases().at(i);
        EXPECT_EQ(story.rawValue(), names.at(i));
        EXPECT_EQ(OnboardingStory::fromRawValue(names.at(i)), story);
        // A story hashes as its position in allCases(), not as its name.
        EXPECT_EQ(qHash(story), qHash(int(i)));
    }
    // The lookup is exact: the empty string, another letter case, a trailing space and a mere
    // prefix are all refused.
    for (const char* other : { "", "initialstory", "InitialStory ", "Initial" })
        EXPECT_FALSE(OnboardingStory::fromRawValue(QString::fromLatin1(other))) << other;
}

TEST_F(Onboarding, AStoryIsRecordedUnderItsNameAndNothingClearsIt)
{
    auto& manager = OnboardingProcessManager::sharedManager();
    EXPECT_FALSE(manager.wasStoryShown(OnboardingStory::InitialStory));
    manager.markStoryShown(OnboardingStory::InitialStory);
    EXPECT_TRUE(manager.wasStoryShown(OnboardingStory::InitialStory));
    // The raw name is itself the preference key, with no prefix. Renaming a story would therefore
    // make users who have already seen it look as if they had not.
    EXPECT_EQ(platform::PreferenceStore::standard().boolValue(QStringLiteral("InitialStory")), true);
    // Written to disk at once: a new store on the same file reads it.
    platform::PreferenceStore again(platform::PreferenceStore::standard().filePath());
    EXPECT_EQ(again.boolValue(QStringLiteral("InitialStory")), true);
    // A sign-out and a fresh run of the manager keep it.
    UserManager::sharedManager().purgeCurrentUser();
    manager.reset();
    EXPECT_TRUE(manager.wasStoryShown(OnboardingStory::InitialStory));
    // Marking one story leaves the others unrecorded.
    EXPECT_FALSE(manager.wasStoryShown(OnboardingStory::ChartsViewFirstChartCreatedStory));
}

// Starting a story and recording it as shown are separate steps. Each start replaces currentStory,
// even when another story is already current, while wasStoryShown() stays false because nothing
// was put on screen.
TEST_F(Onboarding, WithNoScreenRegisteredTheStartsOnlyRecordTheirStory)
{
    // The tablet: no phone root registers, so the first chart sets the story and shows nothing.
    auto& manager = OnboardingProcessManager::sharedManager();
    manager.chartSuccessfullyCreatedOnChartView();
    EXPECT_EQ(manager.currentStory, OnboardingStory::ChartsViewFirstChartCreatedStory);
    EXPECT_FALSE(manager.wasStoryShown(OnboardingStory::ChartsViewFirstChartCreatedStory));
    manager.startInitialStory(true);
    EXPECT_EQ(manager.currentStory, OnboardingStory::InitialStoryManuallyStarted);
    // The default argument means an automatic start. It replaces the manual variant set just
    // above.
    manager.startInitialStory();
    EXPECT_EQ(manager.currentStory, OnboardingStory::InitialStory);
    EXPECT_FALSE(manager.wasStoryShown(OnboardingStory::InitialStory));
    // A null screen is ignored and is not kept in the list of ready screens.
    manager.readyToShowStep(nullptr);
    EXPECT_TRUE(manager.readyScreens().isEmpty());
}

// The left rule holds when margin > minX - 12 and proposes minX - 12; the right rule holds when
// maxX + 12 > width - margin and proposes width - maxX - 12. For the mark at 370 that is 382 >
// 370, so 390 - 382 = 8. Both comparisons are strict: a cut-out from 32 to 358 gives 20 > 20 and
// 370 > 370, so there is no proposal and the result is empty.
TEST_F(Onboarding, TheMarginFunctionProposesWhatKeepsTheHintOverTheMark)
{
    const QRectF container(0, 0, 390, 844);
    struct Case
    {
        const char* what;
        std::optional<QRectF> cutout;
        double margin;
        std::optional<double> expected;
    };
    const Case cases[] = {
        { "no cut-out", std::nullopt, 20, std::nullopt },
        { "in the middle", QRectF(195, 100, 0, 0), 20, std::nullopt },
        // m (20) > 25 - 12: the left proposal.
        { "near the left", QRectF(25, 100, 0, 0), 20, 13.0 },
        // 370 + 12 > 390 - 20: the right proposal.
        { "near the right", QRectF(370, 100, 0, 0), 20, 8.0 },
        // Both hold: the right one wins.
        { "wide, both edges", QRectF(10, 100, 370, 40), 20, -2.0 },
        // Exactly at the limits: neither holds.
        { "at the limits", QRectF(32, 100, 326, 10), 20, std::nullopt },
        // Closer than 12 to the edge: a negative proposal, left to the overlay to clamp.
        { "at the very left", QRectF(4, 100, 0, 0), 20, -8.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::CoachMark mark;
        mark.horizontalMargin = c.margin;
        if (c.cutout)
            mark.cutoutPath = platform::rectanglePath(*c.cutout);
        // Copied before the call to show that the function only returns a proposal. The mark keeps
        // its margin, and the caller has to apply the result.
        const platform::CoachMark before = mark;
        EXPECT_EQ(utils::hotizontalMarginAdjustmentForCoachmark(mark, container), c.expected);
        EXPECT_EQ(mark.horizontalMargin, before.horizontalMargin);
    }
}

TEST_F(Onboarding, EveryControllerGetsAWhiteOverlayThatTakesTaps)
{
    CoachMarksController controller;
    // Construction alone leaves overlay taps off, so a controller that skips
    // setupGeneralSettings() would not react to them.
    EXPECT_FALSE(controller.allowOverlayTap);
    controller.setupGeneralSettings();
    EXPECT_TRUE(controller.allowOverlayTap);
    // The literal pins the colour, white at 40 percent opacity, and the next check ties it to the
    // shared constant. Changing the constant therefore fails here too.
    EXPECT_EQ(controller.overlayBackgroundColor, QColor::fromRgbF(1, 1, 1, 0.4));
    EXPECT_EQ(controller.overlayBackgroundColor, Constants::Colors::onboardingOverlayBackgoundColor());
}

TEST_F(Onboarding, TheArrowChoosesItsImageOnceAndKeepsItsSize)
{
    struct Case
    {
        const char* what;
        // Separates writing an empty direction from never writing one. The first gives the down
        // image, the second keeps the initial up image, so the two cannot be treated as the same
        // state.
        bool write;
        std::optional<CoachMarkArrowOrientation> orientation;
        const char* image;
    };
    const Case cases[] = {
        { "up", true, CoachMarkArrowOrientation::up, "triangle_up" },
        { "down", true, CoachMarkArrowOrientation::down, "triangle_down" },
        { "no direction", true, std::nullopt, "triangle_down" },
        { "never written", false, std::nullopt, "triangle_up" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintArrowView arrow;
        // Before the set-up: the frame, full opacity, no image.
        EXPECT_EQ(arrow.frame(), QRectF(0, 0, 24, 20));
        EXPECT_EQ(arrow.alpha(), 1);
        EXPECT_TRUE(arrow.imageView()->image().isNull());
        EXPECT_FALSE(arrow.subviews().contains(arrow.imageView()));
        if (c.write)
            arrow.arrowOrientation = c.orientation;
        // The image is picked here from the direction held at this moment, so arrowOrientation has
        // to be written before this call.
        arrow.setupAppearance();
        EXPECT_EQ(arrow.imageName(), QString::fromLatin1(c.image));
        EXPECT_EQ(arrow.imageView()->image(), UIImage::named(QString::fromLatin1(c.image)).value_or(QImage()));
        // Needed beside the comparison above, where a missing asset would turn into an empty image
        // on both sides and still match.
        EXPECT_FALSE(arrow.imageView()->image().isNull());
        EXPECT_DOUBLE_EQ(arrow.alpha(), 0.8);
        // Nothing follows the direction or the highlight afterwards.
        arrow.arrowOrientation = c.image == QStringLiteral("triangle_up") ? CoachMarkArrowOrientation::down
                                                                           : CoachMarkArrowOrientation::up;
        arrow.setHighlighted(true);
        // A frame of another size is offered, yet the arrow stays 24 by 20 and its image keeps
        // filling it from the origin.
        arrow.setFrame(QRectF(5, 5, 100, 60));
        arrow.layoutIfNeeded();
        EXPECT_EQ(arrow.imageName(), QString::fromLatin1(c.image));
        EXPECT_EQ(arrow.frame().size(), QSizeF(24, 20));
        EXPECT_EQ(arrow.imageView()->frame(), QRectF(0, 0, 24, 20));
    }

    // A missing asset leaves the image empty and the size as it is.
    const QStringList catalogue = UIImage::catalogFolders();
    // The catalogue folders are global, so they are saved above and put back at the end. The
    // checks in between are non-fatal, which means a failed one does not skip the restore.
    UIImage::setCatalogFolders({ m_dir.path() });
    HintArrowView bare;
    bare.setupAppearance();
    EXPECT_TRUE(bare.imageView()->image().isNull());
    EXPECT_EQ(bare.frame().size(), QSizeF(24, 20));
    UIImage::setCatalogFolders(catalogue);
}

TEST_F(Onboarding, TheTextBodyIsOneWrappingTextTwelvePointsInsideAndAllOfItMovesOn)
{
    HintTextView body;
    EXPECT_DOUBLE_EQ(body.alpha(), 0.8);
    EXPECT_EQ(body.backgroundColor(), QColor(Qt::black));
    // The body is its own next control, so whoever listens for "next" attaches to the whole panel
    // rather than to a button inside it.
    EXPECT_EQ(body.nextControl(), &body);
    EXPECT_EQ(body.titleLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(body.titleLabel()->textAlignment(), platform::TextAlignment::Center);
    EXPECT_EQ(body.titleLabel()->numberOfLines(), 0);
    // The font is compared only when it can be loaded; without it this check is skipped rather
    // than failed.
    if (const auto font = UIFont::named(Constants::Fonts::GloberKernedBook, 12))
        EXPECT_EQ(body.titleLabel()->font(), *font);

    // Empty: a strip of the two insets; short: one line; long: as many lines as it needs.
    EXPECT_EQ(body.sizeThatFits(QSizeF(350, 0)), QSizeF(350, 24));
    body.titleLabel()->setText(QStringLiteral("EXPLORE SEARCH RESULTS BY LOCATION"));
    const double one = body.sizeThatFits(QSizeF(350, 0)).height();
    EXPECT_GT(one, 24);
    body.titleLabel()->setText(QStringLiteral("DON'T FORGET... THE SAME SEARCH APPLIES HERE TOO. CHARTS ALWAYS "
                                              "REFLECT YOUR FILTERS, WHATEVER THE TAB AND WHATEVER THE MODE"));
    const double many = body.sizeThatFits(QSizeF(350, 0)).height();
    // One line measures its own height plus 24 of insets, so two lines measure 2 * one - 24. With
    // a line of 16, one is 40 and two lines are 56; the long text must be taller than that, so it
    // wraps onto more than two lines.
    EXPECT_GT(many, 2 * one - 24);
    body.setFrame(QRectF(0, 0, 350, many));
    body.layoutIfNeeded();
    EXPECT_EQ(body.titleLabel()->frame(), QRectF(12, 12, 326, many - 24));

    // A tap on the text, through the window, is a tap on the body.
    Stage stage(platform::DeviceProfile::phone());
    auto* shown = new HintTextView;
    shown->titleLabel()->setText(QStringLiteral("TAP ME"));
    stage.add(shown, placed(shown, 20, 200, 350));
    int taps = 0;
    shown->nextControl()->addTarget(platform::ControlEvent::touchUpInside, [&](platform::Control*) { ++taps; });
    // The click is aimed at the label, not at the body, which shows that the label does not
    // swallow the tap.
    uitest::click(shown->titleLabel());
    EXPECT_EQ(taps, 1);
}

TEST_F(Onboarding, TheTitlePanelKeepsItsSpacingAndRestylesItsButtonOnEachTitle)
{
    HintTitleDescriptionButtonView panel;
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_EQ(panel.backgroundColor(), QColor(Qt::black));
    // Unlike the text body, the panel starts with no next control, so code that expects one must
    // set it or handle null.
    EXPECT_FALSE(panel.nextControl());
    // Reads the title afresh on each call, because setCancelButtonTitle() replaces the styled
    // string.
    const auto styled = [&] { return panel.cancelButton()->attributedTitle(platform::ControlState::normal); };
    // Fatal because the lines below dereference the result.
    ASSERT_TRUE(styled());
    EXPECT_EQ(styled()->string(), QStringLiteral("OK, got it."));
    const platform::TextAttributes attributes = styled()->runs().value(0).attributes;
    EXPECT_EQ(attributes.kern, 1.2);
    EXPECT_EQ(attributes.foregroundColor, QColor(Qt::white));
    EXPECT_EQ(attributes.font, UIFont::named(Constants::Fonts::GloberKernedSemiBold, 14));
    EXPECT_EQ(panel.cancelButton()->title(platform::ControlState::normal), QStringLiteral("OK, got it."));

    panel.setCancelButtonTitle(QStringLiteral("NEXT"));
    EXPECT_EQ(styled()->string(), QStringLiteral("NEXT"));
    EXPECT_EQ(styled()->runs().value(0).attributes, attributes);

    // Empty title and description collapse to nothing between their gaps; the sides stay 34 at any width.
    const double button = panel.cancelButton()->intrinsicContentSize().height();
    // From top to bottom: 26 above the title, 12 between title and description, 20 above the
    // button and 12 below it. The two empty labels add 0, which leaves 70 plus the button's
    // height.
    EXPECT_EQ(panel.sizeThatFits(QSizeF(300, 0)).height(), 26 + 12 + 20 + button + 12);
    panel.titleLabel()->setText(QStringLiteral("Your searches"));
    panel.descriptionLabel()->setText(QStringLiteral("Saved searches keep their filters."));
    for (double width : { 300.0, 600.0 }) {
        panel.setFrame(QRectF(0, 0, width, panel.sizeThatFits(QSizeF(width, 0)).height()));
        panel.layoutIfNeeded();
        for (QWidget* part : { static_cast<QWidget*>(panel.titleLabel()), static_cast<QWidget*>(panel.descriptionLabel()),
                 static_cast<QWidget*>(panel.cancelButton()) }) {
            EXPECT_EQ(part->x(), 34);
            // The two side insets of 34 make 68, so the parts are 232 wide in a panel of 300 and
            // 532 in one of 600.
            EXPECT_EQ(part->width(), int(width) - 68);
        }
        EXPECT_EQ(panel.titleLabel()->y(), 26);
        // QRect::bottom() is y + height - 1, so 1 is added to get the real lower edge before the
        // gap.
        EXPECT_EQ(panel.descriptionLabel()->y(), panel.titleLabel()->geometry().bottom() + 1 + 12);
        EXPECT_EQ(panel.cancelButton()->y(), panel.descriptionLabel()->geometry().bottom() + 1 + 20);
        EXPECT_EQ(panel.height(), panel.cancelButton()->geometry().bottom() + 1 + 12);
    }

    // The dismiss button moves nothing on unless it is made the next control.
    panel.setCancelButtonTitle(QString());
    // An empty title still leaves a styled string on the button, only without characters.
    EXPECT_EQ(styled()->string(), QString());
    panel.setNextControl(panel.cancelButton());
    EXPECT_EQ(panel.nextControl(), panel.cancelButton());
}

// Nothing is compared here beyond the checks in Stage; the test lays the views out in a column and
// saves the result for a person to look at.
TEST_F(Onboarding, PicturesOfTheHintViews)
{
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        Stage stage(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        stage.ui.window->setBackgroundColor(QColor(0x6A, 0x7B, 0x8C));
        const double width = 350;
        double y = 40;
        // Captures y by reference and moves it down by the body's height plus a gap of 24, so the
        // order of the calls is the order in the picture.
        const auto text = [&](const QString& words) {
            auto* body = new HintTextView;
            body->titleLabel()->setText(words);
            stage.add(body, placed(body, 20, y, width));
            y += body->height() + 24;
        };
        text(QStringLiteral("EXPLORE SEARCH RESULTS BY LOCATION"));
        text(QStringLiteral("DISCUSS THIS WITH YOUR CLIENT OR AGENT. WE'LL ORGANIZE YOUR MESSAGES BY PERSON & LISTING."));
        // The empty body is drawn on purpose: it shows as the bare strip of insets, 24 high.
        text(QString());
        auto* panel = new HintTitleDescriptionButtonView;
        panel->titleLabel()->setText(QStringLiteral("Market insights"));
        panel->descriptionLabel()->setText(QStringLiteral("Charts always reflect the filters of your search."));
        stage.add(panel, placed(panel, 20, y, width));
        y += panel->height() + 24;
        for (const auto orientation : { CoachMarkArrowOrientation::up, CoachMarkArrowOrientation::down }) {
            auto* arrow = new HintArrowView;
            arrow->arrowOrientation = orientation;
            arrow->setupAppearance();
            // Both arrows share one y and differ only in x, so they stand side by side under the
            // panel.
            stage.add(arrow, QRectF(orientation == CoachMarkArrowOrientation::up ? 60 : 120, y, 24, 20));
        }
        // A separate name for each device keeps the second pass from overwriting the first
        // picture.
        const QString name = tablet ? QStringLiteral("hint-views-tablet.png") : QStringLiteral("hint-views-phone.png");
        testsupport::saveToGallery(stage.ui.screen.get(), name);
    }
}
