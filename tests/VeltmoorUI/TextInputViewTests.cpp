// The titled input: counting, the limit in the field and the text view, the required display,
// the recipient list held at 60 points, and the heights it reports.
#include "VeltmoorUI/TextInputView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include "KitTestSupport.h"
#include "platform/ui/TextView.h"
#include "support/WindowInput.h"

#include <QTest>

namespace {

// Drives a titled input through its three kinds of subview (field, text view and recipient list)
// and checks what it shows and what it reports. Recipients is both the source of the recipient
// tags and the record of typing, finished entries and removals. TextInput keeps the input, that
// owner and the heights sent through heightChanged, so a test can compare the latest height with
// the layout. A test picks the subview type, sets text or tags, acts, and then reads the input's
// parts and the records.
struct Recipients : TextInputViewDelegate
{
    QStringList list;
    QStringList entering;
    QList<std::optional<QString>> entered;
    QList<int> removed;
    QStringList tags(TextInputView*) override { return list; }
    QList<TagViewMode> tagViewModes(TextInputView*) override
    {
        // Sized from the same list as tags(), so there is one mode for each recipient.
        return QList<TagViewMode>(list.size(), TagViewMode::labelAndButton);
    }
    void textInputViewIsEntering(TextInputView*, const QString& text) override { entering << text; }
    void textInputViewDidEnter(TextInputView*, const std::optional<QString>& text) override { entered << text; }
    void textInputViewRemoveTagAtRow(TextInputView*, int row) override
    {
        removed << row;
        // The row really leaves the list here, and the loop that removes recipients one by one
        // ends because of it.
        list.removeAt(row);
    }
    bool textInputViewShouldBeginEditing(TextInputView*, QWidget*) override { return true; }
};

class TextInput : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        kittest::KitTest::SetUp();
        input = std::make_unique<TextInputView>();
        input->setFrame(QRectF(0, 0, 390, TextInputView::defaultHeight));
        input->delegate = &owner;
        // Installed before the first layout, so heights reported from then on are recorded as
        // well.
        input->heightChanged = [this](double h) { heights << h; };
        input->layoutIfNeeded();
        input->show();
    }
    std::unique_ptr<TextInputView> input;
    Recipients owner;
    QList<double> heights;
};

} // namespace

TEST_F(TextInput, FieldRefusesTypingPastTheLimit)
{
    input->setSubviewType(TextInputView::subviewType::textField);
    input->setViewTitle(QStringLiteral("Subject"));
    EXPECT_EQ(input->textField->accessibilityIdentifier(), QStringLiteral("Subject textField"));
    input->maxCharacterCount = 5;
    input->showCharacterCount(true);
    input->textField->becomeFirstResponder();
    input->textField->insertText(QStringLiteral("abcde"));
    EXPECT_EQ(input->titleLabel->text(), QStringLiteral("Subject (5/5)"));
    input->textField->insertText(QStringLiteral("f"));
    EXPECT_EQ(input->textField->text(), QStringLiteral("abcde"));
    // The title counts the refused attempt, 5 + 1 = 6, while the field keeps its five characters.
    // The count can therefore go above the limit even though the text does not.
    EXPECT_EQ(input->titleLabel->text(), QStringLiteral("Subject (6/5)"));
    // The refused text must not reach the owner, so the last report is still the accepted one.
    EXPECT_EQ(owner.entering.last(), QStringLiteral("abcde"));
    // Characters as the user sees them: a flag and an accented letter count one each.
    input->textField->setText(QString());
    // The flag takes four UTF-16 units and the accented letter two, so the string is 8 units long
    // but counts as 4 characters. Counting units would have gone past the limit of 5.
    input->textField->insertText(QStringLiteral("🇫🇷e\u0301ab"));
    EXPECT_EQ(input->titleLabel->text(), QStringLiteral("Subject (4/5)"));
    // The return key ends editing and inserts nothing.
    input->textField->pressReturn();
    EXPECT_FALSE(input->textField->isFirstResponder());
    EXPECT_FALSE(input->textField->text().contains(u'\n'));
}

TEST_F(TextInput, TextViewCutsAPasteToTheLimit)
{
    input->setViewTitle(QStringLiteral("Message"));
    input->setSubviewType(TextInputView::subviewType::textView);
    input->maxCharacterCount = 5;
    input->showCharacterCount(true);
    input->textView->becomeFirstResponder();
    input->textView->insertText(QStringLiteral("abcdefgh"));
    // The text view shortens what goes in, whereas the field refuses it whole. The title therefore
    // reads 5/5 here and not 8/5.
    EXPECT_EQ(input->textView->text(), QStringLiteral("abcde"));
    EXPECT_EQ(input->titleLabel->text(), QStringLiteral("Message (5/5)"));
    // Text cut to the limit is not announced through the typing callback.
    EXPECT_TRUE(owner.entering.isEmpty());
    // Line breaks are text in the text view.
    input->textView->setText(QStringLiteral("ab"));
    // A range of length 0 at position 2 puts the caret behind "ab", so the break goes in at the
    // end.
    input->textView->setSelectedRange({ 2, 0 });
    input->textView->insertText(QStringLiteral("\n"));
    EXPECT_EQ(input->textView->text(), QStringLiteral("ab\n"));
}

// A click anywhere in a text-view input edits its text, again and again: on the text, in the text view's
// margin below its line and in the input below the text view. The input lets its text view take touches only
// while it edits, so each click after the first reaches a text view that is off.
TEST_F(TextInput, AClickAnywhereInATextInputEditsItEveryTime)
{
    input->setViewTitle(QStringLiteral("Message"));
    input->setSubviewType(TextInputView::subviewType::textView);
    // The extra 60 points leave a strip below the text view for the third click.
    input->setFrame(QRectF(0, 0, 390, TextInputView::defaultHeight + 60));
    input->layoutIfNeeded();
    // The clicks and keys are sent to the window, so it has to be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(input.get()));
    platform::TextView* text = input->textView;
    // Mapped into the input's coordinates, because the clicks are aimed at the input and not at
    // the text view.
    const QRect box(text->mapTo(input.get(), QPoint(0, 0)), text->size());
    ASSERT_LT(box.bottom() + 10, input->height()) << "room below the text view";
    // The first point comes back at the end, so the text is clicked again after the clicks in the
    // margin and below.
    const QPoint cases[] = {
        QPoint(box.center().x(), box.top() + box.height() / 2),
        QPoint(box.center().x(), box.bottom() - 2),
        QPoint(box.center().x(), (box.bottom() + input->height()) / 2),
        QPoint(box.center().x(), box.top() + box.height() / 2),
    };
    for (const QPoint& at : cases) {
        SCOPED_TRACE(at.y());
        // Confirms that the previous round ended its editing; otherwise the next check could pass
        // without the click doing anything.
        EXPECT_FALSE(text->isEditing());
        uitest::click(input.get(), QPointF(at));
        EXPECT_TRUE(text->isEditing());
        uitest::type(input.get(), QStringLiteral("a"));
        text->resignFirstResponder();
        EXPECT_FALSE(text->isUserInteractionEnabled()) << "off again once editing ends";
    }
    // Four rounds leave four letters. They are all the same, so the result does not depend on
    // where a click puts the caret.
    EXPECT_EQ(text->text(), QStringLiteral("aaaa"));
    EXPECT_EQ(owner.entered.size(), 4);
}

TEST_F(TextInput, EmptyRequiredInputIsMarked)
{
    input->setSubviewType(TextInputView::subviewType::textView);
    input->setViewTitle(QStringLiteral("Tag Name"), QStringLiteral("Required"));
    input->setRequiredInput(true);
    // Gives the input a text and a placeholder first, so the next call has something to take away.
    input->setText(QStringLiteral("Old"), QStringLiteral("Name"));
    // Empty optionals clear both, and with the input marked as required that brings up the display
    // checked below.
    input->setText(std::nullopt, std::nullopt);
    EXPECT_EQ(input->textField->text(), QString());
    EXPECT_EQ(input->textView->text(), QString());
    EXPECT_FALSE(input->requiredView->isHiddenView());
    EXPECT_FALSE(input->invalidMessageLabel->isHiddenView());
    EXPECT_EQ(input->titleLabel->textColor(), TextInputView::requiredColor());
    EXPECT_EQ(input->titleLabel->text(), QStringLiteral("Tag Name"));
    // The placeholder is gone from the recipient list too, although the text view is the subview
    // in use.
    EXPECT_EQ(input->tagContainerView()->placeholder(), std::nullopt);
    ASSERT_FALSE(heights.isEmpty());
    const double emptyHeight = heights.last();
    EXPECT_GT(emptyHeight, 0);

    input->setText(QStringLiteral("Luxury"), std::nullopt);
    EXPECT_TRUE(input->requiredView->isHiddenView());
    EXPECT_EQ(input->titleLabel->textColor(), UIColor::gray96());
    input->showInvalidInput(true);
    EXPECT_EQ(input->backgroundColor(), TextInputView::requiredBgColor());

    // A long placeholder measures the empty view, never above the limit.
    input->setMaxTextViewHeight(40);
    input->setText(QString(), QString(400, u'w'));
    // The empty view is measured by its placeholder, and 400 letters need far more than 40 points,
    // so the limit decides.
    EXPECT_EQ(heights.last(), 40);
}

TEST_F(TextInput, RecipientsAreHeldAt60AndScrolledToTheLast)
{
    input->setFrame(QRectF(0, 0, 390, 120));
    input->setTagMode(TagViewMode::labelAndButton, TagListViewMode::typeAddition);
    input->setSubviewType(TextInputView::subviewType::tagListView);
    input->setRequiredInput(true);
    owner.list = { "ann@example.com" };
    input->reloadTagContainerView();
    EXPECT_EQ(heights.last(), 60);
    // Twelve more make 13 recipients, too many to show at once within 60 points.
    for (int i = 0; i < 12; ++i)
        owner.list << QStringLiteral("agent%1@example.com").arg(i);
    input->reloadTagContainerView();
    // Gives the delayed reload and the scrolling time to finish before sizes and offsets are read.
    advance(500);
    EXPECT_EQ(heights.last(), 60);
    input->layoutIfNeeded();
    TagListView* list = input->tagContainerView();
    EXPECT_EQ(list->frame().height(), 60);
    // The largest offset the list can scroll to is the content height less the visible height;
    // standing there means the last recipient is in view.
    const double bottom = list->collectionView()->contentSize().height() - list->collectionView()->frame().height();
    EXPECT_NEAR(list->collectionView()->contentOffset().y(), bottom, 1);
    EXPECT_TRUE(input->requiredView->isHiddenView());

    // Removing every recipient marks the required input again.
    while (!owner.list.isEmpty()) {
        auto* cell = dynamic_cast<TagCollectionViewCell*>(list->collectionView()->cellForItem({ 0, 0 }));
        // The list stands at its end, where row 0 may have no cell. Scrolling to the top without
        // animation brings the cell back at once, and it is looked up again afterwards.
        list->collectionView()->scrollToItem({ 0, 0 }, platform::CollectionView::ScrollPosition::top, false);
        cell = dynamic_cast<TagCollectionViewCell*>(list->collectionView()->cellForItem({ 0, 0 }));
        ASSERT_TRUE(cell);
        cell->tagView()->button->sendActions(platform::ControlEvent::touchUpInside);
    }
    // One removal for each of the 13 recipients, so no tap was lost or counted twice.
    EXPECT_EQ(owner.removed.size(), 13);
    EXPECT_FALSE(input->requiredView->isHiddenView());

    // A tap on the block focuses the recipient field.
    input->setSubviewFirstResponder();
    input->layoutIfNeeded();
    // The recipient field takes focus on a later turn, so time has to pass before it is checked.
    advance(20);
    ASSERT_TRUE(list->searchTextField());
    EXPECT_TRUE(list->searchTextField()->isFirstResponder());
    list->searchTextField()->insertText(QStringLiteral("bo"));
    EXPECT_EQ(owner.entering.last(), QStringLiteral("bo"));
}

TEST_F(TextInput, FieldHeightAndShrinking)
{
    input->setSubviewType(TextInputView::subviewType::textField);
    ASSERT_FALSE(heights.isEmpty());
    // For a single-line field the reported height is that of the field itself, without the title
    // above it.
    EXPECT_EQ(heights.last(), input->textField->frame().height());
    input->setSubviewType(TextInputView::subviewType::textView);
    // Shown by hand so that the tap has something to hide again.
    input->shrinkButton->setHidden(false);
    input->shrinkButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_TRUE(input->shrinkButton->isHiddenView());
    input->showTitleBarView(false);
    EXPECT_TRUE(input->titleBarView->isHiddenView());
    input->updateLeadingConstraint(8);
    // Read with no layout call in between, so the new leading distance has to take effect at once.
    EXPECT_EQ(input->titleLabel->frame().left(), 8);
}
