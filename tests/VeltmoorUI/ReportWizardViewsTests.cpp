// The report wizard's progress row and listing cards.
#include "VeltmoorUI/Cell/CollectionView/ReportListingCollectionViewCell.h"
#include "VeltmoorUI/ListingInfoView.h"
#include "VeltmoorUI/ProgressStepView.h"
#include "VeltmoorUI/ReportProgressView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/StackView.h"

#include <QFontMetricsF>

#include "KitTestSupport.h"
#include "ReportFormTestSupport.h"

using kittest::awake;

namespace {

// Builds progress rows and listing cards off screen, drives them through their public calls or a
// made-up finger pull, and reads back frames, colors, texts and states. The cards come out of
// `awake` already laid out, `pull` feeds touches to a card's own recognizer, and the stub delegate
// answers the card and counts its openings. Tests that look at end states set the animation clock
// to instant, while those that look at a fade step it with `advance`. The device profile is shared
// by the whole process, so a test that depends on it configures it before making its card.
class ReportWizardViews : public kittest::KitTest
{
};

// Stands in for the list that holds the card. It answers whether the list is scrolling and counts
// openings; the other callbacks are empty because no test here reads them.
struct Wizard : SlideableCellDelegate
{
    // Written by the tests and also by the card through the setter, so a test sets it afresh right
    // before a pull that depends on it.
    bool scrolling = false;
    int opened = 0;
    bool tableViewIsScrolling() const override { return scrolling; }
    void setTableViewIsScrolling(bool value) override { scrolling = value; }
    void beganInteractionWithCell(QWidget*) override { }
    void openedCell(QWidget*) override { ++opened; }
    void closedCell(QWidget*) override { }
    void lockTableViewScroll() override { }
    void unlockTableViewScroll() override { }
};

// A leftward pull of the card's front view by `distance` points, released.
void pull(ReportListingCollectionViewCell& card, double distance)
{
    platform::PanGestureRecognizer* pan = card.swipeRecognizer();
    // Taken once, before the front view moves. The touches are given in global points, so the
    // finger's path does not shift with the view it drags.
    const QPointF start = card.slideableView()->mapToGlobal(QPointF(300, 40));
    double t = 0;
    pan->touchesBegan({ start, t });
    // These first 20 points get the pan going and come on top of `distance`: a pull of 40 moves
    // the finger 60 points in all.
    pan->touchesMoved({ start + QPointF(-20, 0), t += 16 });
    // Steps of 10 points, the last one cut to fit: a distance of 25 gives 10, 20 and 25 beyond the
    // first move. The time grows by 16 at each step so that no two touches share a moment.
    for (double done = 0; done < distance; done += 10)
        pan->touchesMoved({ start + QPointF(-20 - std::min(distance, done + 10), 0), t += 16 });
    // Lifts the finger where the last move left it, so the release adds no travel of its own.
    pan->touchesEnded({ start + QPointF(-20 - distance, 0), t += 16 });
}

// Reads a line from left to right, with "|" for any view that is not a label. Two texts with a bar
// between them come back as three entries, which lets a test check the bars along with the words.
QList<QString> lineTexts(platform::StackView* line)
{
    QList<QString> texts;
    for (QWidget* view : line->arrangedSubviews()) {
        auto* label = qobject_cast<platform::Label*>(view);
        texts << (label ? label->text() : QStringLiteral("|"));
    }
    return texts;
}

} // namespace

TEST_F(ReportWizardViews, StepsAreFinishedCurrentOrWaitingAroundTheIndex)
{
    // With an instant clock the widths and alphas can be read right after a call, without
    // advancing time.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    ReportProgressView row;
    row.setFrame(QRectF(0, 0, 390, 40));
    row.set({ QStringLiteral("Subject"), QStringLiteral("Comparables"), QStringLiteral("Review") });
    row.layoutIfNeeded();
    ASSERT_EQ(row.stepViews.size(), 3);
    EXPECT_EQ(row.stackView->arrangedSubviews().size(), 3);
    // Before any progress is shown the steps are neutral: numbered from 1, 20 points square, gray,
    // with the title hidden.
    for (int i = 0; i < 3; ++i) {
        ProgressStepView* step = row.stepViews.at(i);
        EXPECT_EQ(step->stateLabel->text(), QString::number(i + 1));
        EXPECT_EQ(step->frame().size(), QSizeF(20, 20));
        EXPECT_EQ(step->stateLabel->textColor(), UIColor::grayImage());
        EXPECT_EQ(step->stateLabel->borderColor(), UIColor::grayImage());
        EXPECT_EQ(step->titleLabel->alpha(), 0);
    }

    struct Case
    {
        int index;
        QList<State> states;
    };
    // Steps before the index are finished, the one at it is current and those after it wait. An
    // index of 3 or 7 lies past the last of three steps and finishes them all, and -1 lies before
    // the first and leaves them all waiting.
    const QList<Case> cases { { 1, { State::finished, State::editing, State::waiting } },
        { 0, { State::editing, State::waiting, State::waiting } },
        { 3, { State::finished, State::finished, State::finished } },
        { 7, { State::finished, State::finished, State::finished } },
        { -1, { State::waiting, State::waiting, State::waiting } } };
    // The same row goes through the cases in turn, so each one also checks that the look of the
    // case before it is fully undone. The second step, for instance, goes from current back to
    // waiting between the first two.
    for (const Case& c : cases) {
        row.showEditingProgress(c.index, false);
        row.layoutIfNeeded();
        for (int i = 0; i < 3; ++i) {
            ProgressStepView* step = row.stepViews.at(i);
            const State state = c.states.at(i);
            const QColor text = state == State::finished ? QColor(Qt::white)
                : state == State::editing                ? UIColor::tradewindLight()
                                                         : UIColor::grayImage();
            EXPECT_EQ(step->stateLabel->textColor(), text) << c.index << ' ' << i;
            EXPECT_EQ(step->stateLabel->backgroundColor(),
                state == State::finished ? UIColor::tradewindLight() : QColor(Qt::white));
            EXPECT_EQ(step->titleLabel->alpha(), state == State::editing ? 1 : 0);
            if (state == State::editing) {
                const QString title = row.titles.at(i);
                EXPECT_EQ(step->titleLabel->text(), title);
                // A title's width is its advance in the 13-point semibold font plus 30, so a title
                // 50 points wide asks for 80.
                EXPECT_DOUBLE_EQ(ProgressStepView::viewWidth(title),
                    QFontMetricsF(UIFont::semiBoldFont(13)).horizontalAdvance(title) + 30);
                // The row lays the current step out as wide as its title needs.
                EXPECT_NEAR(step->frame().width(), ProgressStepView::viewWidth(title), 1);
            } else {
                // A step that is not current has its text cleared as well as hidden, and shrinks
                // back to the 20 points of its number.
                EXPECT_TRUE(step->titleLabel->text().isEmpty());
                EXPECT_EQ(step->frame().width(), 20);
            }
        }
    }

    // Setting new titles replaces the old steps. If they were added instead, both counts would be
    // 5.
    row.set({ QStringLiteral("One"), QStringLiteral("Two") });
    EXPECT_EQ(row.stepViews.size(), 2);
    EXPECT_EQ(row.stackView->arrangedSubviews().size(), 2);
}

TEST_F(ReportWizardViews, TheCurrentTitleFadesInOverThreeTenthsOfASecond)
{
    ReportProgressView row(QStringList { QStringLiteral("Subject"), QStringLiteral("Comparables") });
    row.setFrame(QRectF(0, 0, 390, 40));
    // Step views are replaced when titles are set again, so this pointer holds for the test
    // because the titles are given once, in the constructor.
    ProgressStepView* step = row.stepViews.at(1);
    // A fresh step keeps the light border until its first state.
    ProgressStepView fresh(QStringLiteral("Fresh"), 1);
    EXPECT_EQ(fresh.stateLabel->borderColor(), UIColor::rgb(227, 230, 237, 1));
    EXPECT_EQ(fresh.stateLabel->cornerRadius(), 10);

    row.showEditingProgress(1, true);
    // Halfway through the fade. The bounds are wide so that the test does not depend on the exact
    // easing curve.
    advance(150);
    EXPECT_GT(step->titleLabel->presentationAlpha(), 0.2);
    EXPECT_LT(step->titleLabel->presentationAlpha(), 0.8);
    // Brings the total to 350 milliseconds, past the 300 of the fade.
    advance(200);
    EXPECT_EQ(step->titleLabel->alpha(), 1);
    // Back to the first step: the second's text is cleared before it fades out.
    row.showEditingProgress(0, true);
    EXPECT_TRUE(step->titleLabel->text().isEmpty());
    advance(350);
    EXPECT_EQ(step->titleLabel->alpha(), 0);
    EXPECT_EQ(row.stepViews.at(0)->titleLabel->alpha(), 1);
}

TEST_F(ReportWizardViews, TheCardOpensAtTheDevicesMinXAndKeepsOneSwipeRecognizer)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    platform::Device::configure(platform::DeviceProfile::tablet());
    // On the tablet this comes to 317.44 - 50 = 267.44, worked out from the device's width, as
    // this card has been given no frame.
    EXPECT_DOUBLE_EQ(ReportListingCollectionViewCell().minX(), 1024 * 0.31 - 50);
    platform::Device::configure(platform::DeviceProfile::phone());
    auto card = awake<ReportListingCollectionViewCell>(QRectF(0, 0, 390, ReportListingCollectionViewCell::height));
    EXPECT_EQ(card->minX(), 340);
    testsupport::layOutAll(card.get());
    // While closed, the front view's right edge is at 390 and the turning point lies 35 points
    // inside it, at 355.
    EXPECT_EQ(card->pointOfNoReturn(), 390 - 35);

    Wizard wizard;
    // The wizard is declared after the card and so is destroyed before it. The delegate has been
    // set back to null by then.
    card->delegate = &wizard;
    // Filled again and again as a reused card is: one swipe recognizer on the front view.
    for (int fill = 0; fill < 4; ++fill)
        card->setUpGestureRecognition();
    EXPECT_EQ(card->slideableView()->gestureRecognizers().size(), 1);
    EXPECT_TRUE(card->gestureRecognizers().isEmpty());
    // The finger travels 30 points at most, which would bring the edge to 360, still to the right
    // of 355, so the card falls back to closed.
    pull(*card, 10);
    EXPECT_EQ(card->state(), State::closed);
    EXPECT_EQ(card->slideableView()->frame().x(), 0);
    // Even without the first 20 points this brings the edge to 350, past 355, so the card opens
    // and its edge rests at `minX`.
    pull(*card, 40);
    EXPECT_EQ(card->state(), State::open);
    EXPECT_EQ(card->slideableView()->frame().right(), 340);
    // Once open, the turning point moves to the other side of the edge: 340 + 35 = 375 is what a
    // closing pull has to reach.
    EXPECT_EQ(card->pointOfNoReturn(), 340 + 35);
    EXPECT_EQ(wizard.opened, 1);
    // Puts the front view back at 0, so that the pulls below start from a closed card.
    card->closeWithoutAnimation(card->slideableView()->frame());

    // No delegate, or a scrolling list: the front view stays.
    wizard.scrolling = true;
    // Longer than the pull that opened the card above, so distance cannot be what keeps the view
    // in place.
    pull(*card, 60);
    EXPECT_EQ(card->slideableView()->frame().x(), 0);
    card->delegate = nullptr;
    // Cleared so that the missing delegate is the one reason left for the card to stay put.
    wizard.scrolling = false;
    pull(*card, 60);
    EXPECT_EQ(card->slideableView()->frame().x(), 0);

    // The wizard's reorder recognizer lands on the drag handle.
    auto* reorder = new platform::PanGestureRecognizer;
    card->addGestureRecognizer(reorder);
    EXPECT_EQ(reorder->view(), card->dragButton);
}

TEST_F(ReportWizardViews, TheCardsLinesButtonsAndColumn)
{
    auto card = awake<ReportListingCollectionViewCell>(QRectF(0, 0, 390, ReportListingCollectionViewCell::height));
    card->setAddress(QStringLiteral("245 West 21st Street, Unit 4B"));
    card->setLine2Text({ QStringLiteral("$1,250,000"), QStringLiteral("Open Sun 1-3") });
    card->setLine3Text({ QStringLiteral("Condo"), QStringLiteral("2 bd"), QStringLiteral("1,100 ft2") });
    EXPECT_EQ(lineTexts(card->listingInfoView->stackView2),
        (QList<QString> { QStringLiteral("$1,250,000"), QStringLiteral("|"), QStringLiteral("Open Sun 1-3") }));
    // Texts are added to what the line already holds: three views, then another bar and label,
    // make five.
    card->setLine2Text({ QStringLiteral("Price cut") });
    EXPECT_EQ(lineTexts(card->listingInfoView->stackView2).size(), 5);
    // An empty list adds nothing and does not clear the line either; clearing is the work of
    // `prepareForReuse`.
    card->setLine2Text({});
    EXPECT_EQ(lineTexts(card->listingInfoView->stackView2).size(), 5);

    // ft² raised in line 3 only; the address shrinks to fit.
    const auto raised = [](platform::StackView* line, int index) {
        // The index counts bars as well as labels, so the third text of a line is at 4. The result
        // is the first raised stretch of the label, or an empty string if nothing is raised.
        auto* label = qobject_cast<platform::Label*>(line->arrangedSubviews().at(index));
        for (const auto& run : label->attributedText().runs())
            if (run.attributes.baselineOffset)
                return label->attributedText().string().mid(run.range.location, run.range.length);
        return QString();
    };
    EXPECT_EQ(raised(card->listingInfoView->stackView3, 4), QStringLiteral("2"));
    // The line holds five views, so the new bar lands at 5 and this label at 6.
    card->setLine2Text({ QStringLiteral("1,100 ft2") });
    EXPECT_EQ(raised(card->listingInfoView->stackView2, 6), QString());
    auto* address = qobject_cast<platform::Label*>(card->listingInfoView->stackView1->arrangedSubviews().first());
    EXPECT_TRUE(address->adjustsFontSizeToFitWidth());
    EXPECT_EQ(address->minimumScaleFactor(), 0.65);
    // The address raises the ending of a street number, here the "st" of "21st".
    EXPECT_EQ(raised(card->listingInfoView->stackView1, 0), QStringLiteral("st"));
    card->prepareForReuse();
    EXPECT_TRUE(card->listingInfoView->stackView2->arrangedSubviews().isEmpty());

    card->setupSlidableViewButtons(false);
    EXPECT_EQ(card->buttonStackView->arrangedSubviews().size(), 1);
    card->setupSlidableViewButtons(true);
    // The second call with the same value must leave two buttons and not add two more.
    card->setupSlidableViewButtons(true);
    ASSERT_EQ(card->buttonStackView->arrangedSubviews().size(), 2);
    auto* edit = qobject_cast<platform::Button*>(card->buttonStackView->arrangedSubviews().at(0));
    auto* remove = qobject_cast<platform::Button*>(card->buttonStackView->arrangedSubviews().at(1));
    EXPECT_EQ(edit->backgroundColor(), UIColor::tradewindLight());
    EXPECT_EQ(remove->backgroundColor(), UIColor::red234());
    // Without closures a tap does nothing; with them each button tells its own.
    edit->sendActions(platform::ControlEvent::touchUpInside);
    QList<platform::Button*> edited, deleted;
    card->editButtonClosure = [&edited](platform::Button* b) { edited << b; };
    card->deleteButtonClosure = [&deleted](platform::Button* b) { deleted << b; };
    edit->sendActions(platform::ControlEvent::touchUpInside);
    remove->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(edited, QList<platform::Button*> { edit });
    EXPECT_EQ(deleted, QList<platform::Button*> { remove });

    card->setOrderLabel(QStringLiteral("3"));
    EXPECT_EQ(card->orderLabel->text(), QStringLiteral("3"));
    card->hideLeftView(true);
    EXPECT_TRUE(card->leftView->isHiddenView());
    // Hiding the left view also halves its width, from 46 to 23, and showing it again restores the
    // full width.
    EXPECT_EQ(card->leftView->frame().width(), 23);
    card->hideLeftView(false);
    EXPECT_FALSE(card->leftView->isHiddenView());
    EXPECT_EQ(card->leftView->frame().width(), 46);
}

// The wizard fills its cards again at every reload: a reused card shows the new listing's lines with
// the labels and bars it had, and builds none while the lines keep their lengths.
TEST_F(ReportWizardViews, AReusedCardRefillsItsLinesWithItsOwnLabels)
{
    auto card = awake<ReportListingCollectionViewCell>(QRectF(0, 0, 390, ReportListingCollectionViewCell::height));
    const auto fill = [&](const QString& address, const QStringList& line2, const QStringList& line3) {
        // Has to come first: the line setters add to what is there, so without it the new listing
        // would follow the old one.
        card->prepareForReuse();
        card->setAddress(address);
        card->setLine2Text(line2);
        card->setLine3Text(line3);
        card->layoutIfNeeded();
    };
    const auto views = [&](platform::StackView* line) { return line->arrangedSubviews(); };
    fill(QStringLiteral("245 West 21st Street"), { QStringLiteral("$1,250,000"), QStringLiteral("Open Sun 1-3") },
        { QStringLiteral("Condo"), QStringLiteral("2 bd"), QStringLiteral("1,100 ft2") });
    // Keeps the views themselves, not their texts, so the comparisons below hold only if the very
    // same objects are back in the same order.
    const QList<QWidget*> first[] = { views(card->listingInfoView->stackView1),
        views(card->listingInfoView->stackView2), views(card->listingInfoView->stackView3) };
    // Counts labels anywhere in the card, so a new one is noticed even if it is not placed in a
    // line.
    const qsizetype labels = card->findChildren<platform::Label*>().size();

    fill(QStringLiteral("9 East 3rd Avenue"), { QStringLiteral("$640,000"), QStringLiteral("Open Sat 2-4") },
        { QStringLiteral("Co-op"), QStringLiteral("1 bd"), QStringLiteral("700 ft2") });
    EXPECT_EQ(views(card->listingInfoView->stackView1), first[0]);
    EXPECT_EQ(views(card->listingInfoView->stackView2), first[1]);
    EXPECT_EQ(views(card->listingInfoView->stackView3), first[2]);
    EXPECT_EQ(card->findChildren<platform::Label*>().size(), labels);
    EXPECT_EQ(lineTexts(card->listingInfoView->stackView2),
        (QList<QString> { QStringLiteral("$640,000"), QStringLiteral("|"), QStringLiteral("Open Sat 2-4") }));
    auto* address = qobject_cast<platform::Label*>(views(card->listingInfoView->stackView1).first());
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), QStringLiteral("9 East 3rd Avenue"));
    EXPECT_TRUE(address->adjustsFontSizeToFitWidth());
    EXPECT_EQ(address->displayedText().string(), address->text()) << "a stale fitting of the old address";
    auto* sqft = qobject_cast<platform::Label*>(views(card->listingInfoView->stackView3).at(4));
    ASSERT_TRUE(sqft);
    EXPECT_EQ(sqft->text(), QStringLiteral("700 ft2"));
    // The last character is the "2" of "ft2". Its raised style must be applied to the new text
    // too, not just to the first fill.
    EXPECT_TRUE(sqft->attributedText().attributesAt(sqft->text().size() - 1).baselineOffset);

    // Shorter lines leave their spare labels out of sight; longer ones take them back first.
    fill(QStringLiteral("1 Main Street"), { QStringLiteral("$99,000") }, {});
    EXPECT_EQ(lineTexts(card->listingInfoView->stackView2), QList<QString> { QStringLiteral("$99,000") });
    EXPECT_TRUE(views(card->listingInfoView->stackView3).isEmpty());
    for (platform::Label* label : card->findChildren<platform::Label*>())
        if (label->text() == QStringLiteral("Co-op"))
            EXPECT_FALSE(label->isVisibleTo(card.get()));
    // Visibility is asked relative to the card because the card itself is never shown, and a plain
    // `isVisible` would be false for its children.
    for (QWidget* view : views(card->listingInfoView->stackView2))
        EXPECT_TRUE(view->isVisibleTo(card.get()));
    fill(QStringLiteral("245 West 21st Street"), { QStringLiteral("$1,250,000"), QStringLiteral("Open Sun 1-3") },
        { QStringLiteral("Condo"), QStringLiteral("2 bd"), QStringLiteral("1,100 ft2"), QStringLiteral("View") });
    EXPECT_EQ(views(card->listingInfoView->stackView2), first[1]);
    EXPECT_EQ(views(card->listingInfoView->stackView3).mid(0, 5), first[2]);
    // Four texts with three bars between them: the five views from the first fill plus one new bar
    // and label.
    EXPECT_EQ(views(card->listingInfoView->stackView3).size(), 7);
    for (platform::StackView* line :
        { card->listingInfoView->stackView1, card->listingInfoView->stackView2, card->listingInfoView->stackView3 })
        for (QWidget* view : views(line))
            EXPECT_TRUE(view->isVisibleTo(card.get()));
    // A price line never keeps the shrinking of a facts line.
    for (QWidget* view : views(card->listingInfoView->stackView2))
        if (auto* label = qobject_cast<platform::Label*>(view))
            EXPECT_FALSE(label->adjustsFontSizeToFitWidth());
}

TEST_F(ReportWizardViews, ADraggedCardTurnsSeeThroughAndBack)
{
    auto card = awake<ReportListingCollectionViewCell>(QRectF(0, 0, 390, ReportListingCollectionViewCell::height));
    card->setupSlidableViewButtons(true);
    card->animateTranparentBackground(true, true);
    // Hiding the buttons, blocking touches and tinting the handle happen at once; the colors take
    // the length of the animation.
    EXPECT_TRUE(card->buttonStackView->isHiddenView());
    EXPECT_FALSE(card->slideableView()->isUserInteractionEnabled());
    EXPECT_EQ(card->dragButton->ownTintColor(), UIColor::tradewindLight());
    advance(350);
    // The tolerance covers the rounding of a color's 16-bit alpha, where a half is stored as 32768
    // / 65535.
    EXPECT_NEAR(card->slideableView()->backgroundColor().alphaF(), 0.5, 0.001);
    EXPECT_NEAR(card->backgroundColor().alphaF(), 0.5, 0.001);

    card->animateTranparentBackground(false, true);
    // The buttons lie behind the front view, so they stay hidden until it is opaque again;
    // otherwise they would show through during the fade.
    EXPECT_TRUE(card->buttonStackView->isHiddenView());
    advance(350);
    EXPECT_DOUBLE_EQ(card->slideableView()->backgroundColor().alphaF(), 1);
    EXPECT_FALSE(card->buttonStackView->isHiddenView());
    EXPECT_TRUE(card->slideableView()->isUserInteractionEnabled());
    EXPECT_EQ(card->dragButton->ownTintColor(), UIColor::grayImage());
}
