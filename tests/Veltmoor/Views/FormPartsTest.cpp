// The token field and the form parts: text view and field, navigation title and the apply and
// save footer.
#include "Veltmoor/Views/FooterView.h"
#include "support/Settle.h"
#include "Veltmoor/Views/TitleView.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "Veltmoor/Views/WenTagsControl.h"
#include "Veltmoor/Enums/TextStyle.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"

#include "VeltmoorUI/KitTestSupport.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

using namespace platform;

namespace {

// Adds nothing to the kit fixture. Tests build their views on the stack and mostly call
// layoutIfNeeded before they read frames, because a pending layout would leave old positions in
// place.
class FormPartsTest : public kittest::KitTest
{
};

// Records what the control reports, in order. Tests compare whole lists, so a report that comes
// twice fails as surely as one that is missing.
struct TagsOwner : WenTagsControlDelegate
{
    WenTagsControl* control = nullptr;
    QList<int> taps;
    QStringList removed;
    QList<qsizetype> tagCountAtRemoval;
    QStringList texts;
    int returns = 0;
    int fieldTaps = 0;
    void tagsControlTappedAtIndex(WenTagsControl*, int index) override { taps.append(index); }
    void tagsControlDidRemoveTagWithName(WenTagsControl* c, const QString& name) override
    {
        removed.append(name);
        // The count is read from the control inside the callback, which is what shows whether the
        // report comes before or after the tag leaves the list.
        tagCountAtRemoval.append(c->tags.size());
    }
    void tagsControlTextDidChange(WenTagsControl*, const QString& text) override { texts.append(text); }
    void tagsControlShouldReturn() override { ++returns; }
    void tagInputFieldTapped() override { ++fieldTaps; }
};

// Looks through the direct subviews only and returns the first button, or null when the bubble has
// none. The list mode test relies on that null to show that bubbles there cannot be deleted.
Button* deleteButtonOf(View* bubble)
{
    for (View* child : bubble->subviewViews())
        if (auto* button = qobject_cast<Button*>(child))
            return button;
    return nullptr;
}

TEST_F(FormPartsTest, AddingATagStoresItInUpperCaseOnceWhateverItsCase)
{
    WenTagsControl control(QRectF(0, 0, 300, 40));
    control.addTag(QStringLiteral("Park"));
    control.layoutIfNeeded();
    EXPECT_EQ(control.tags, QStringList { QStringLiteral("PARK") });
    ASSERT_EQ(control.tagSubviews().size(), 1);
    View* bubble = control.tagSubviews().first();
    EXPECT_EQ(bubble->frame().x(), 0);
    Button* x = deleteButtonOf(bubble);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->accessibilityIdentifier(), QStringLiteral("deleteTagButtonPARK"));
    EXPECT_EQ(x->title(ControlState::normal), QStringLiteral("X"));
    // QRectF::right() is x plus width, without the off-by-one of QRect, so the field starts
    // exactly 4 points after the bubble.
    EXPECT_EQ(control.tagInputField()->frame().x(), bubble->frame().right() + 4);

    // The comparison ignores case, so none of the three spellings adds a second entry beside PARK.
    for (const QString& again : { QStringLiteral("PARK"), QStringLiteral("park"), QStringLiteral("Park") }) {
        control.addTag(again);
        EXPECT_EQ(control.tags, QStringList { QStringLiteral("PARK") }) << qPrintable(again);
    }
    // PARK is passed twice on purpose. One removeTag in lower case must leave LOFT alone, with no
    // second PARK surviving.
    control.setTags({ QStringLiteral("PARK"), QStringLiteral("LOFT"), QStringLiteral("PARK") });
    control.removeTag(QStringLiteral("park"));
    EXPECT_EQ(control.tags, QStringList { QStringLiteral("LOFT") });
    // No layout is asked for here, so the bubbles must already match the shortened list when
    // removeTag returns.
    EXPECT_EQ(control.tagSubviews().size(), 1);
}

TEST_F(FormPartsTest, ContentSizeAndScrollingFollowTheField)
{
    // Starts in list mode with no tags, the smallest content the strip can have.
    WenTagsControl list(QRectF(0, 0, 300, 40), {}, WenTagsControlModeList);
    list.reloadTagSubviews();
    list.layoutIfNeeded();
    EXPECT_EQ(list.contentSize(), QSizeF(107, 32));
    EXPECT_NE(list.tagInputField()->parentWidget(), list.contentView()) << "no input field in the strip";
    // isVisibleTo tells whether the field would show if the list were shown. Plain isVisible would
    // be false in any case, since the list is never put on screen.
    EXPECT_FALSE(list.tagInputField()->isVisibleTo(&list));
    // Back in edit mode the field returns after the bubbles.
    list.setMode(WenTagsControlModeEdit);
    // The mode is followed by an explicit reload, which is the step that must put the field back
    // into the content view.
    list.reloadTagSubviews();
    EXPECT_EQ(list.tagInputField()->parentWidget(), list.contentView());
    EXPECT_TRUE(list.tagInputField()->isVisibleTo(&list));

    // Narrow: the field keeps 100 points and the content grows past the control.
    WenTagsControl narrow(QRectF(0, 0, 150, 40));
    narrow.addTag(QStringLiteral("Doorman"));
    narrow.layoutIfNeeded();
    narrow.addTag(QStringLiteral("Elevator"));
    narrow.layoutIfNeeded();
    const QRectF field = narrow.tagInputField()->frame();
    EXPECT_EQ(field.width(), 100);
    EXPECT_GT(narrow.contentSize().width(), 150);
    narrow.addTag(QStringLiteral("Pool"));
    // Read without a layout call, because addTag itself must have rebuilt the strip and scrolled
    // it.
    const QRectF rebuilt = narrow.tagInputField()->frame();
    // The offset puts the field's right edge on the control's right edge. A field at x 200 and 100
    // wide would give 200 + 100 - 150 = 150.
    EXPECT_EQ(narrow.contentOffset().x(), rebuilt.x() + rebuilt.width() - 150);
}

TEST_F(FormPartsTest, ListModeTapsReportTheIndexWithOneRecogniserPerBubble)
{
    TagsOwner owner;
    WenTagsControl control(QRectF(0, 0, 390, 40),
        { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }, WenTagsControlModeList);
    control.tapDelegate = &owner;
    control.reloadTagSubviews();
    // Repeated layout passes must not add recognisers. With one more per pass a bubble would end
    // up with several, and a single tap could be reported more than once.
    for (int i = 0; i < 3; ++i) {
        control.setNeedsLayout();
        control.layoutIfNeeded();
    }
    control.show();
    const QList<View*> bubbles = control.tagSubviews();
    ASSERT_EQ(bubbles.size(), 3);
    for (View* bubble : bubbles) {
        EXPECT_EQ(bubble->gestureRecognizers().size(), 1);
        EXPECT_FALSE(deleteButtonOf(bubble));
    }
    // The click lands in the centre of the third bubble, in the bubble's own coordinates. The list
    // must hold index 2 exactly once.
    QTest::mouseClick(bubbles.at(2), Qt::LeftButton, {}, bubbles.at(2)->rect().center());
    EXPECT_EQ(owner.taps, QList<int> { 2 });
}

TEST_F(FormPartsTest, DeletingABubbleReportsItFirstAndToleratesStaleButtons)
{
    TagsOwner owner;
    WenTagsControl control(QRectF(0, 0, 390, 40));
    control.tapDelegate = &owner;
    for (const QString& tag : { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") })
        control.addTag(tag);
    control.layoutIfNeeded();
    // Deleting the tag may destroy the bubble and its button, so a QPointer is held, which turns
    // null instead of dangling.
    QPointer<Button> second = deleteButtonOf(control.tagSubviews().at(1));
    ASSERT_TRUE(second);
    // Fires the button's action directly, without a mouse event, so the control need not be shown.
    second->sendActions(ControlEvent::touchUpInside);
    EXPECT_EQ(owner.removed, QStringList { QStringLiteral("B") });
    EXPECT_EQ(owner.tagCountAtRemoval, QList<qsizetype> { 3 }) << "told before the list changes";
    // Only the tag of the pressed button goes; A and C keep their order.
    EXPECT_EQ(control.tags, (QStringList { QStringLiteral("A"), QStringLiteral("C") }));
    control.layoutIfNeeded();
    ASSERT_EQ(control.tagSubviews().size(), 2);
    EXPECT_EQ(control.tagSubviews().first()->frame().x(), 0);
    advance(250);
    testsupport::settle();

    // The list changed without a rebuild: the last bubble stands for no tag any more.
    Button* last = deleteButtonOf(control.tagSubviews().last());
    // The button taken above belongs to the second bubble, index 1, while the new list has one
    // entry. Without a check the press would reach past the end of the list.
    control.setTags({ QStringLiteral("A") });
    last->sendActions(ControlEvent::touchUpInside);
    // Still the one report from deleting B, so the stale press neither told the delegate nor
    // touched the list.
    EXPECT_EQ(owner.removed.size(), 1);
    EXPECT_EQ(control.tags, QStringList { QStringLiteral("A") });
    // A button of a bubble already gone does nothing either.
    control.deleteTagButton(nullptr);
}

TEST_F(FormPartsTest, TokenFieldSetsUpOnceAndForwardsTheFieldsEvents)
{
    TagsOwner owner;
    WenTagsControl control(QRectF(0, 0, 300, 40));
    // Taken before awakeFromNib so that the pointer can be compared afterwards. The constructor
    // has already made the field, and the second way into set-up must neither replace it nor add
    // another.
    TextField* field = control.tagInputField();
    control.awakeFromNib();
    EXPECT_EQ(control.tagInputField(), field);
    EXPECT_EQ(control.findChildren<TextField*>().size(), 1);
    // SEARCH lasts only until the first layout, which writes the control's own placeholder over
    // it, here an empty one.
    EXPECT_EQ(field->placeholder(), QStringLiteral("SEARCH"));
    control.layoutIfNeeded();
    EXPECT_TRUE(field->placeholder().isEmpty()) << "unset placeholder shows none";
    control.setPlaceholder(QStringLiteral("Add a tag"));
    // Used in place of the normal placeholder once the control holds a tag, as the step from "Add
    // a tag" to "More" below shows.
    control.activeTagPlaceholder = QStringLiteral("More");
    control.setNeedsLayout();
    control.layoutIfNeeded();
    EXPECT_EQ(field->placeholder(), QStringLiteral("Add a tag"));
    control.addTag(QStringLiteral("x"));
    control.layoutIfNeeded();
    EXPECT_EQ(field->placeholder(), QStringLiteral("More"));

    // Without a delegate nothing is reported; with one, every event.
    field->insertText(QStringLiteral("q"));
    control.tapDelegate = &owner;
    field->insertText(QStringLiteral("u"));
    field->pressReturn();
    field->sendActions(ControlEvent::touchDown);
    EXPECT_EQ(owner.texts, QStringList { QStringLiteral("qu") });
    EXPECT_EQ(owner.returns, 1);
    EXPECT_EQ(owner.fieldTaps, 1);
    auto* suggestion = new Button(QStringLiteral("Garden"));
    // The control becomes the QObject parent and so deletes the button with itself.
    suggestion->setParent(&control);
    // The suggestion's title becomes the tag, in upper case like a typed one, and the half-typed
    // "qu" is cleared from the field.
    control.tagButtonPressed(suggestion);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(control.tags.contains(QStringLiteral("GARDEN")));
}

// ---- Text view and field

TEST_F(FormPartsTest, TextViewPlaceholderFollowsEditingAndDoneClosesTheKeyboard)
{
    VeltmoorTextView box(QRectF(0, 0, 300, 120));
    // Construction alone does not build the parts; that waits until the box is shown and laid out.
    EXPECT_FALSE(box.isSetUp());
    box.show();
    box.layoutIfNeeded();
    ASSERT_TRUE(box.isSetUp());
    // A second pass over finished parts. The count of text views further down would be 2 if set-up
    // ran again.
    box.layoutIfNeeded();
    Label* placeholder = box.placeholderLabel();
    EXPECT_EQ(placeholder->text(), QStringLiteral("MESSAGE"));
    EXPECT_EQ(placeholder->textColor(), QColor(Qt::gray));
    EXPECT_EQ(placeholder->font(), TextStyle(TextStyle::light).font(14));
    EXPECT_EQ(placeholder->frame().topLeft(), QPointF(10, 7));
    // A hairline: widgets take whole points, so half a point shows as one.
    EXPECT_EQ(box.topSeparator()->frame().topLeft(), QPointF(5, 0));
    // The separator is inset 5 points on both sides: 300 - 2 * 5 = 290. The text view has the same
    // inset.
    EXPECT_EQ(box.topSeparator()->frame().width(), 290);
    EXPECT_LE(box.topSeparator()->frame().height(), 1);
    EXPECT_EQ(box.bottomSeparator()->frame().bottom(), 120);
    EXPECT_EQ(box.textView()->frame(), QRectF(5, 0, 290, 120));
    EXPECT_EQ(box.findChildren<TextView*>().size(), 1) << "parts added once";

    TextView* text = box.textView();
    ASSERT_TRUE(text->becomeFirstResponder());
    // Beginning to edit hides the placeholder even though the text is still empty.
    EXPECT_TRUE(placeholder->isHiddenView());
    text->insertText(QStringLiteral("a"));
    EXPECT_TRUE(placeholder->isHiddenView());
    text->deleteBackward();
    // Deleting the last character brings the placeholder back while editing goes on, so emptiness
    // is looked at again on each change and not only when editing starts.
    EXPECT_FALSE(placeholder->isHiddenView());
    // Leaves text in the box so that the end of editing below is tested with something in it.
    text->insertText(QStringLiteral("hi"));

    const QList<BarButtonItem*> items = box.keyboardToolbar()->items();
    ASSERT_EQ(items.size(), 2);
    // The flexible space takes up the free width and so pushes Done to the far end of the bar.
    EXPECT_TRUE(Toolbar::isFlexibleSpace(items.first()));
    EXPECT_EQ(items.last()->title(), QStringLiteral("Done"));
    EXPECT_EQ(text->inputAccessoryView(), box.keyboardToolbar());
    box.dismissKeyboard();
    EXPECT_FALSE(text->isEditing());
    EXPECT_TRUE(placeholder->isHiddenView()) << "ended with text";
}

TEST_F(FormPartsTest, DraggingTheTextViewsContentClosesTheKeyboard)
{
    VeltmoorTextView box(QRectF(0, 0, 300, 120));
    box.show();
    box.layoutIfNeeded();
    TextView* text = box.textView();
    ASSERT_TRUE(text->becomeFirstResponder());
    // A QPlainTextEdit receives its mouse events on the viewport, so events sent to the text view
    // itself would miss the code under test.
    QWidget* viewport = text->textEdit()->viewport();
    const QPointF start(40, 20);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &press);
    // A press alone must keep the keyboard, or a tap to place the caret would close it.
    EXPECT_TRUE(text->isEditing());
    const QPointF moved(40, 60);
    // A drag as Qt reports it: no button causes the move event, but the left one is among those
    // held down. It goes 40 points down from the press.
    QMouseEvent move(QEvent::MouseMove, moved, viewport->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    EXPECT_FALSE(text->isEditing());
    // Ends the gesture, so that no half-finished drag is left in the viewport.
    QMouseEvent release(QEvent::MouseButtonRelease, moved, viewport->mapToGlobal(moved), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(viewport, &release);

    // A plain text view keeps its keyboard.
    TextView plain;
    plain.show();
    ASSERT_TRUE(plain.becomeFirstResponder());
    QWidget* plainPort = plain.textEdit()->viewport();
    // The same event objects can be sent again, since sendEvent does not take ownership of them.
    // The plain view thus gets the identical drag, and only the box's own behaviour makes the
    // difference.
    QCoreApplication::sendEvent(plainPort, &press);
    QCoreApplication::sendEvent(plainPort, &move);
    EXPECT_TRUE(plain.isEditing());
}

TEST_F(FormPartsTest, TextFieldBarLiesBelowTheBoundsAndTakesItsColourWithTheWeight)
{
    VeltmoorTextField field(QRectF(0, 0, 200, 40));
    field.layoutIfNeeded();
    EXPECT_GT(field.decorationPasses(), 0);
    EXPECT_EQ(field.bottomBar()->superview(), &field);
    EXPECT_EQ(field.bottomBar()->frame().height(), 0) << "weight never set";
    field.setBottomBarWeight(2);
    // For a field of 200 by 40 the bar is inset 5 points at each side, 200 - 10 = 190 wide, and
    // starts 5 points under the lower edge, at 40 + 5 = 45.
    EXPECT_EQ(field.bottomBar()->frame(), QRectF(5, 45, 190, 2));
    EXPECT_EQ(field.bottomBarFrame(), QRectF(5, 45, 190, 2));
    EXPECT_EQ(field.bottomBar()->backgroundColor(), QColor(Qt::lightGray));
    // A new colour is only stored. Layout does not apply it; the next setBottomBarWeight does,
    // even with an unchanged weight.
    field.setBottomBarColor(Qt::red);
    field.setNeedsLayout();
    field.layoutIfNeeded();
    EXPECT_EQ(field.bottomBar()->backgroundColor(), QColor(Qt::lightGray));
    field.setBottomBarWeight(2);
    EXPECT_EQ(field.bottomBar()->backgroundColor(), QColor(Qt::red));
    // Layout and both weight changes must reuse the one bar instead of adding it again.
    EXPECT_EQ(field.findChildren<View*>().count(field.bottomBar()), 1);

    // In a form the bar lies beside the field, where it can be seen, and follows it.
    View form(QRectF(0, 0, 300, 200));
    auto* inForm = new VeltmoorTextField(QRectF(20, 30, 200, 40));
    form.addSubview(inForm);
    inForm->setBottomBarWeight(2);
    form.layoutIfNeeded();
    inForm->layoutIfNeeded();
    EXPECT_EQ(inForm->bottomBar()->superview(), &form);
    // The field's origin is added to the bar's place: 20 + 5 = 25 across and 30 + 40 + 5 = 75
    // down.
    EXPECT_EQ(inForm->bottomBar()->frame(), QRectF(25, 75, 190, 2));
    // bottomBarFrame stays in the field's own coordinates, whichever view holds the bar.
    EXPECT_EQ(inForm->bottomBarFrame(), QRectF(5, 45, 190, 2));
    form.show();
    inForm->setFrame(QRectF(40, 60, 200, 40));
    // No layout call comes between, so moving the field must itself move the bar: 40 + 5 = 45 and
    // 60 + 40 + 5 = 105.
    EXPECT_EQ(inForm->bottomBar()->frame(), QRectF(45, 105, 190, 2));
    QPointer<View> bar = inForm->bottomBar();
    // The bar is a child of the form, so Qt would not delete it along with the field. The field
    // has to take it away itself, or a stray line would stay in the form.
    delete inForm;
    EXPECT_TRUE(bar.isNull());
}

// The whole share form moves up over a tall keyboard in one animation: each step moves the field, whose bar
// has its own animation of the same block and goes along with it, never ahead of it at its end.
TEST_F(FormPartsTest, TextFieldBarGoesAlongWithTheFieldThroughAnAnimation)
{
    View form(QRectF(0, 0, 300, 300));
    auto* field = new VeltmoorTextField(QRectF(20, 200, 200, 40));
    form.addSubview(field);
    field->setBottomBarWeight(2);
    form.show();
    form.layoutIfNeeded();
    // The bar must already sit in the form before the animation starts, which the assertion below
    // makes sure of.
    field->layoutIfNeeded();
    ASSERT_EQ(field->bottomBar()->superview(), &form);
    bool finished = false;
    platform::animate(
        0.3, 0, { .curve = platform::AnimationCurve::linear }, [&] { field->setFrame(QRectF(20, 100, 200, 40)); },
        [&](bool f) { finished = f; });
    EXPECT_EQ(field->bottomBar()->frame(), QRectF(25, 145, 190, 2)); // the target at once
    // Three steps of 50 ms reach half of the 0.3 seconds, so the field must lie strictly between
    // its start at 200 and its target at 100.
    for (int step = 0; step < 3; ++step) {
        advance(50);
        SCOPED_TRACE(step);
        EXPECT_LT(field->geometry().top(), 200);
        EXPECT_GT(field->geometry().top(), 100);
        // frame() gives the target, geometry() where the widget is now. QRect::bottom() is top +
        // height - 1, hence the + 1 before the gap of 5. With the field's top at 150, bottom() is
        // 189 and the bar belongs at 195.
        EXPECT_EQ(field->bottomBar()->geometry().top(), field->geometry().bottom() + 1 + 5);
    }
    // Brings the total to 350 ms, past the end of the animation, so that the completion has run.
    advance(200);
    EXPECT_TRUE(finished);
    EXPECT_EQ(field->geometry(), QRect(20, 100, 200, 40));
    EXPECT_EQ(field->bottomBar()->geometry(), QRect(25, 145, 190, 2));
}

// ---- Title and footer

TEST_F(FormPartsTest, TitleSitsSixPointsAboveTheCentreWithThePromptUnderIt)
{
    // The second round has an empty prompt, which must not shift the title.
    for (const QString& prompt : { QStringLiteral("12 listings"), QString() }) {
        TitleView title(QRectF(0, 0, 200, 44));
        title.titleLabel()->setText(QStringLiteral("Chelsea"));
        title.promptLabel()->setText(prompt);
        title.layoutIfNeeded();
        const QRectF t = title.titleLabel()->frame();
        // Half of 44 is 22, and 6 points above that is 16. The tolerance allows for rounding to
        // whole points.
        EXPECT_NEAR(t.center().y(), 16, 0.5);
        EXPECT_NEAR(t.center().x(), 100, 0.5);
        EXPECT_NEAR(title.promptLabel()->frame().top(), t.bottom(), 0.5);
        // A further layout must place the title afresh; an offset taken from its current position
        // would move it up another 6 points.
        title.layoutIfNeeded();
        EXPECT_NEAR(title.titleLabel()->frame().center().y(), 16, 0.5);
    }
}

TEST_F(FormPartsTest, FooterSplitsIntoSaveAndApplyOnceConstrained)
{
    FooterView footer(QRectF(0, 0, 320, 50));
    footer.layoutIfNeeded();
    // The buttons have no size until the constraints are set, so a footer that is merely laid out
    // shows neither.
    EXPECT_TRUE(footer.saveButton()->frame().isEmpty());
    EXPECT_TRUE(footer.applyButton()->frame().isEmpty());
    footer.setFooterViewConstraints();
    // Called twice on purpose: repeating it must not change the split, which stays at 320 / 2 =
    // 160 points for each button.
    footer.setFooterViewConstraints();
    footer.layoutIfNeeded();
    EXPECT_EQ(footer.saveButton()->frame(), QRectF(0, 0, 160, 50));
    EXPECT_EQ(footer.applyButton()->frame(), QRectF(160, 0, 160, 50));
    EXPECT_EQ(footer.saveButton()->title(ControlState::normal), QStringLiteral("SAVE"));
    EXPECT_EQ(footer.applyButton()->title(ControlState::normal), QStringLiteral("APPLY"));
    EXPECT_EQ(footer.applyButton()->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(footer.saveButton()->titleColor(ControlState::normal), QColor(Qt::white));
    EXPECT_EQ(footer.saveButton()->contentEdgeInsets().top, 6);
}

} // namespace
