// Round and submit buttons, the choice cell, section headers and the tag block cell.
#include "VeltmoorUI/Button/RoundButton.h"
#include "VeltmoorUI/Button/SubmitButton.h"
#include "VeltmoorUI/Cell/CollectionView/HeaderCollectionReusableView.h"
#include "VeltmoorUI/Cell/CollectionView/RoundButtonCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TagsContainerCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TitleHeaderCollectionReusableView.h"
#include "VeltmoorUI/TableViewSectionHeaderView.h"
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

#include "KitTestSupport.h"
#include "ReportFormTestSupport.h"

namespace {

class ButtonsAndHeaders : public kittest::KitTest
{
};

} // namespace

TEST_F(ButtonsAndHeaders, RoundButtonsStayRoundAndTurnTealWhenSelected)
{
    // The radius is half the height: 15 for a height of 30, and 20 once the frame grows to 40.
    RoundButton button(QRectF(0, 0, 120, 30));
    EXPECT_EQ(button.cornerRadius(), 15);
    EXPECT_EQ(button.borderWidth(), 1);
    EXPECT_EQ(button.borderColor(), UIColor::lightGray205());
    EXPECT_EQ(button.titleColor(platform::ControlState::normal), UIColor::gray96());
    button.setFrame(QRectF(0, 0, 120, 40));
    // The layout pass has to run before the radius is read, so that it reflects the new frame.
    button.layoutIfNeeded();
    EXPECT_EQ(button.cornerRadius(), 20);
    button.setButtonSelected(true);
    EXPECT_EQ(button.borderColor(), UIColor::tradewindLight());
    EXPECT_EQ(button.titleColor(platform::ControlState::normal), UIColor::tradewindLight());
    // Deselecting must bring back both the border and the title colour, or a button would look
    // half selected.
    button.setButtonSelected(false);
    EXPECT_EQ(button.borderColor(), UIColor::lightGray205());
    EXPECT_EQ(button.titleColor(platform::ControlState::normal), UIColor::gray96());

    // A submit button starts disabled. enableButton changes the state and the background together:
    // black at 0.25 opacity when off and 0.75 when on.
    SubmitButton submit(QRectF(0, 0, 200, 44));
    EXPECT_FALSE(submit.isEnabled());
    EXPECT_EQ(submit.backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.25));
    EXPECT_EQ(submit.titleColor(platform::ControlState::normal), QColor(Qt::white));
    submit.enableButton(true);
    EXPECT_TRUE(submit.isEnabled());
    EXPECT_EQ(submit.backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.75));
    // It is rounded by the same half-height rule, 48 giving 24, but has no border, unlike the
    // round button.
    submit.setFrame(QRectF(0, 0, 200, 48));
    submit.layoutIfNeeded();
    EXPECT_EQ(submit.borderWidth(), 0);
    EXPECT_EQ(submit.cornerRadius(), 24);
    submit.enableButton(false);
    EXPECT_EQ(submit.backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.25));

    auto cell = kittest::awake<RoundButtonCollectionViewCell>(QRectF(0, 0, 160, RoundButtonCollectionViewCell::height));
    // The second argument is the selected state, so the cell's button takes the same teal border
    // as a button selected directly.
    cell->setTitle(QStringLiteral("Comparative analysis"), true);
    EXPECT_EQ(cell->roundButton->title(platform::ControlState::normal), QStringLiteral("Comparative analysis"));
    EXPECT_EQ(cell->roundButton->borderColor(), UIColor::tradewindLight());
    EXPECT_EQ(cell->roundButton->backgroundColor(), QColor(Qt::white));
    // The pill takes no taps: they reach the item's selection.
    EXPECT_FALSE(cell->roundButton->isEnabled());
    EXPECT_TRUE(cell->roundButton->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(ButtonsAndHeaders, HeadersShowTheirTitleAndTheAddButtonWhenAsked)
{
    HeaderCollectionReusableView header;
    header.setFrame(QRectF(0, 0, 390, 44));
    header.label()->setText(QStringLiteral("Comparables"));
    header.layoutIfNeeded();
    EXPECT_EQ(header.label()->frame().left(), 24);
    EXPECT_EQ(header.label()->font().bold(), true);
    // The add button is there from the start, with its image, but stays hidden until
    // showButton(true).
    EXPECT_TRUE(header.button()->isHiddenView());
    EXPECT_FALSE(header.button()->image(platform::ControlState::normal).isNull());
    header.showButton(true);
    header.layoutIfNeeded();
    EXPECT_FALSE(header.button()->isHiddenView());
    // The button begins where the label ends and takes 50 in width and the header's full height of
    // 44. Layout runs again after showButton so that both frames are settled.
    EXPECT_EQ(header.button()->frame(), QRectF(header.label()->frame().right(), 0, 50, 44));
    // No closure: a tap does nothing.
    header.button()->sendActions(platform::ControlEvent::touchUpInside);
    int taps = 0;
    // The comparison adds 1 only when the closure is handed the header's own button. A count of 1
    // therefore proves both a single call and the right sender, and that the earlier tap was not
    // kept for later.
    header.buttonClosure = [&taps, &header](platform::Button* b) { taps += b == header.button(); };
    header.button()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(taps, 1);

    TableViewSectionHeaderView table(QRectF(0, 0, 390, TableViewSectionHeaderView::height));
    EXPECT_EQ(TableViewSectionHeaderView::height, 44);
    EXPECT_TRUE(table.label->text().isEmpty());
    table.setLabelText(QStringLiteral("Show sheet"));
    EXPECT_EQ(table.label->text(), QStringLiteral("Show sheet"));
    // No text must clear the old title, otherwise "Show sheet" would stay on a header used for
    // another section.
    table.setLabelText(std::nullopt);
    EXPECT_TRUE(table.label->text().isEmpty());

    // The label must exist right after construction, before any frame or text is set.
    TitleHeaderCollectionReusableView bare;
    EXPECT_NE(bare.label(), nullptr);
}

TEST_F(ButtonsAndHeaders, TheTagBlockShowsItsBubblesOrItsPlaceholder)
{
    auto cell = kittest::awake<TagsContainerCollectionViewCell>(QRectF(0, 0, 390, 120));
    TagListView* list = cell->tagListView;
    EXPECT_EQ(list->mode(), TagListViewMode::button);
    EXPECT_TRUE(list->separatorHidden());
    EXPECT_EQ(list->tagColor(), UIColor::tradewindLight());
    EXPECT_EQ(list->collectionView()->contentInset().left, 10);
    EXPECT_EQ(list->collectionView()->contentInset().right, 40);
    // The inner list does not scroll by itself.
    EXPECT_FALSE(list->collectionView()->isScrollEnabled());
    cell->setPlaceholder(QStringLiteral("You have no tags yet"));

    // Without tags the list is hidden and the placeholder, set beforehand, is the text that
    // remains.
    cell->setTags({}, {}, {});
    testsupport::layOutAll(cell.get());
    EXPECT_TRUE(list->isHiddenView());
    EXPECT_EQ(cell->placeholderLabel->text(), QStringLiteral("You have no tags yet"));

    // Modes and colours shorter than the tags: no mode and the list's own colour.
    cell->setTags({ QStringLiteral("Chelsea"), QStringLiteral("Doorman"), QStringLiteral("Pets") },
        { TagViewMode::labelOnly, TagViewMode::labelOnly }, { UIColor::red218() });
    testsupport::layOutAll(cell.get());
    EXPECT_FALSE(list->isHiddenView());
    EXPECT_EQ(list->collectionView()->numberOfItems(0), 3);
    // Three tags came with two modes, so index 2 is the first without one and must give none
    // instead of reading past the end.
    EXPECT_EQ(cell->tagListViewTagViewModeAt(list, platform::IndexPath(0, 2)), TagViewMode::none);
    EXPECT_EQ(cell->tagListViewColorAt(list, 0), UIColor::red218());
    // Only index 0 has a colour. An empty optional here leaves the choice to the list, which uses
    // its own tag colour.
    EXPECT_EQ(cell->tagListViewColorAt(list, 1), std::nullopt);
    // There are three tags, so item 5 does not exist and gives no text.
    EXPECT_EQ(cell->tagListViewTextAt(list, platform::IndexPath(0, 5)), std::nullopt);
    // The cell is looked up after layout, and the cast checks that the list shows its tags with
    // the expected kind of cell.
    auto* bubble = dynamic_cast<TagCollectionViewCell*>(list->collectionView()->cellForItem(platform::IndexPath(0, 1)));
    ASSERT_NE(bubble, nullptr);
}
