// The report form's text rows, long-text editor, choice rows and main choice with sub-selection.
#include "VeltmoorUI/Cell/CollectionView/MultiSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SlideWithSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TextFieldCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/InputTextView.h"
#include "platform/ui/TextView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Toolbar.h"

#include "KitTestSupport.h"
#include "ReportFormTestSupport.h"

#include <vector>

using kittest::awake;

namespace {

class ReportFormCells : public kittest::KitTest
{
};

SelectionCollectionViewCell* option(ListingSelectionView* grid, int index)
{
    grid->collectionView()->layoutIfNeeded();
    return dynamic_cast<SelectionCollectionViewCell*>(
        grid->collectionView()->cellForItem(platform::IndexPath(0, index)));
}

// The text an edit of `range` by `replacement` offers the owner, and whether the field took it.
struct Edit
{
    QString before;
    platform::TextRange range;
    QString replacement;
    QString offered;
};

} // namespace

TEST_F(ReportFormCells, ThePrefixStandsBeforeTheTextAndIsThePlaceholderOnceEmptied)
{
    auto row = awake<TextFieldTableViewCell>(QRectF(0, 0, 375, 52));
    platform::TextField* field = row->textField();
    EXPECT_EQ(field->parentWidget(), row->titleView());
    EXPECT_EQ(field->leftViewMode(), platform::TextFieldViewMode::never);
    EXPECT_EQ(field->textAlignment(), platform::TextAlignment::Right);
    EXPECT_EQ(field->font().pointSizeF(), UIFont::regularFont(13).pointSizeF());

    // First configuration of an empty field keeps the owner's placeholder.
    field->setPlaceholder(QStringLiteral("Asking price"));
    row->setTextFieldPrefix(QStringLiteral("$"));
    EXPECT_EQ(field->placeholder(), QStringLiteral("Asking price"));
    EXPECT_FALSE(field->isLeftViewVisible());

    field->setText(QStringLiteral("1,250,000"));
    row->updateLeftView(QStringLiteral("$"));
    EXPECT_EQ(field->leftViewMode(), platform::TextFieldViewMode::always);
    EXPECT_TRUE(field->placeholder().isEmpty());
    auto* prefix = qobject_cast<platform::Label*>(field->leftView());
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->text(), QStringLiteral("$"));
    row->titleView()->layoutIfNeeded();
    EXPECT_EQ(field->frame().height(), 32);
    EXPECT_EQ(field->frame().right(), 375 - 20);

    field->setText(QString());
    row->updateLeftView(QStringLiteral("$"));
    EXPECT_EQ(field->placeholder(), QStringLiteral("$"));
    EXPECT_EQ(field->leftViewMode(), platform::TextFieldViewMode::never);
    EXPECT_FALSE(field->isLeftViewVisible());
}

TEST_F(ReportFormCells, EveryEditIsOfferedAsTheTextItWouldLeaveOverUtf16Ranges)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the basic plane: two UTF-16 units
    const QList<Edit> edits {
        { QStringLiteral("12"), { 2, 0 }, QStringLiteral("5"), QStringLiteral("125") },
        { QStringLiteral("125"), { 1, 1 }, QString(), QStringLiteral("15") },
        { u'a' + face + u'b', { 1, 2 }, QString(), QStringLiteral("ab") },
        { u'a' + face + u'b', { 3, 0 }, QStringLiteral("x"), u'a' + face + QStringLiteral("xb") },
        { QStringLiteral("old"), { 0, 3 }, QStringLiteral("new"), QStringLiteral("new") },
    };
    auto row = awake<TextFieldTableViewCell>(QRectF(0, 0, 375, 52));
    auto item = awake<TextFieldCollectionViewCell>(QRectF(0, 0, 375, 52));
    for (const Edit& edit : edits) {
        QStringList offered;
        bool answer = true;
        const auto closure = [&](const QString& text, platform::TextField*) {
            offered << text;
            return answer;
        };
        row->enteredTextClosure = closure;
        item->enteredTextClosure = closure;
        for (platform::TextField* field : { row->textField(), item->textField() }) {
            field->setText(edit.before);
            EXPECT_TRUE(field->delegate()->textFieldShouldChangeCharacters(field, edit.range, edit.replacement));
        }
        EXPECT_EQ(offered, QStringList({ edit.offered, edit.offered })) << qPrintable(edit.before);
    }

    // A refused edit leaves the text; without a closure every edit and every start is allowed.
    row->enteredTextClosure = [](const QString&, platform::TextField*) { return false; };
    platform::TextField* field = row->textField();
    field->setText(QStringLiteral("12"));
    field->becomeFirstResponder();
    field->insertText(QStringLiteral("x"));
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    row->enteredTextClosure = nullptr;
    EXPECT_TRUE(field->delegate()->textFieldShouldChangeCharacters(field, { 0, 0 }, QStringLiteral("x")));
    EXPECT_TRUE(field->delegate()->textFieldShouldBeginEditing(field));
    row->shouldBeginEditingClosure = [] { return false; };
    EXPECT_FALSE(field->delegate()->textFieldShouldBeginEditing(field));
}

TEST_F(ReportFormCells, EndingEditAlignsTheTextAndReturnTellsTheOwnerTwice)
{
    auto row = awake<TextFieldTableViewCell>(QRectF(0, 0, 375, 52));
    row->setTitle(QStringLiteral("Price"));
    int ended = 0;
    row->shouldEndEditingClosure = [&ended] { ++ended; };
    platform::TextField* field = row->textField();
    field->setText(QStringLiteral("An address far too long to fit in the field at all"));
    field->setFrame(QRectF(field->frame().topLeft(), QSizeF(177, 32)));
    EXPECT_TRUE(field->delegate()->textFieldShouldEndEditing(field));
    EXPECT_EQ(field->textAlignment(), platform::TextAlignment::Left);
    field->setText(QStringLiteral("12"));
    EXPECT_TRUE(field->delegate()->textFieldShouldEndEditing(field));
    EXPECT_EQ(field->textAlignment(), platform::TextAlignment::Right);
    EXPECT_EQ(ended, 2);

    ended = 0;
    field->becomeFirstResponder();
    field->pressReturn();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(ended, 2);
}

TEST_F(ReportFormCells, TheTextInputRowPassesReportsOnOnlyForTheFourKindsOfInput)
{
    auto row = awake<TextInputTableViewCell>(QRectF(0, 0, 375, 150));
    ASSERT_NE(row->textInputView, nullptr);
    EXPECT_EQ(row->textInputView->delegate, row.get());
    // Without closures: no recipients, editing allowed, reports dropped.
    EXPECT_TRUE(row->tags(row->textInputView).isEmpty());
    EXPECT_TRUE(row->tagViewModes(row->textInputView).isEmpty());
    EXPECT_TRUE(row->textInputViewShouldBeginEditing(row->textInputView, nullptr));
    row->textInputViewDidEnter(row->textInputView, QStringLiteral("x"));

    QList<std::pair<std::optional<QString>, int>> entered;
    // A std::vector: Qt 6.4 compares an emptied QList<int> (which keeps its storage) with an empty one
    // by memcmp on a null pointer.
    std::vector<int> removed;
    row->didEnterTextClosure = [&entered](const std::optional<QString>& text, TextInputViewType type) {
        entered << std::make_pair(text, type.rawValue());
    };
    row->removeTagClosure = [&removed](int index) { removed.push_back(index); };
    const QList<std::pair<int, bool>> tags { { 0, true }, { 1, true }, { 2, true }, { 3, true }, { 4, false },
        { -1, false } };
    for (const auto& [tag, passes] : tags) {
        entered.clear();
        removed.clear();
        row->textInputView->setTag(tag);
        row->textInputViewDidEnter(row->textInputView, QStringLiteral("Hello"));
        row->textInputViewRemoveTagAtRow(row->textInputView, 2);
        EXPECT_EQ(entered.size(), passes ? 1 : 0) << tag;
        EXPECT_EQ(removed, passes ? std::vector<int> { 2 } : std::vector<int> {}) << tag;
        if (passes) {
            EXPECT_EQ(entered.first().second, tag);
        }
    }

    row->tagsClosure = [] { return QStringList { QStringLiteral("ana@example.com") }; };
    row->tagViewModesClosure = [] { return QList<TagViewMode> { TagViewMode::labelAndButton }; };
    row->shouldBeginEditingClosure = [] { return false; };
    EXPECT_EQ(row->tags(row->textInputView), QStringList { QStringLiteral("ana@example.com") });
    EXPECT_EQ(row->tagViewModes(row->textInputView).size(), 1);
    EXPECT_FALSE(row->textInputViewShouldBeginEditing(row->textInputView, nullptr));
}

TEST_F(ReportFormCells, ARowIsTheMeasuredTextNinetyPointsTallerAndGivesItsTextAreaTheRest)
{
    const QString text
        = QStringLiteral("North-facing living room with two windows over the garden, a wood-burning fireplace "
                         "and built-in shelves. The kitchen was redone last year.");
    // Measured as a text view of that width lays the text out, insets included.
    platform::TextView view;
    view.setFrame(QRectF(0, 0, 300, 40));
    view.setFont(InputTextView::textViewFont());
    view.setText(text);
    const double measured = view.contentSize().height();
    const QSizeF size = TextInputTableViewCell::cellHeight(text, 300);
    EXPECT_EQ(size.width(), 300.0);
    EXPECT_EQ(size.height(), measured + 90);
    // The box is 240 high whatever the text.
    const QString longer = text.repeated(30);
    EXPECT_EQ(TextInputTableViewCell::cellHeight(longer, 300).height(), 240.0 + 90);

    auto row = awake<TextInputTableViewCell>(QRectF(0, 0, 375, 200));
    testsupport::layOutAll(row.get());
    row->textInputView->setSubviewType(TextInputView::subviewType::textView);
    // The text area takes what is below the title, whether the row keeps its height or the form sizes
    // it again for its text.
    testsupport::layOutAll(row.get());
    EXPECT_EQ(row->textInputView->textView->frame().height(), 200 - TextInputTableViewCell::textViewTopOffset);
    row->setFrame(QRectF(0, 0, 375, 220));
    testsupport::layOutAll(row.get());
    EXPECT_EQ(row->textInputView->textView->frame().height(), 220 - TextInputTableViewCell::textViewTopOffset);
}

TEST_F(ReportFormCells, TheEditorOffersEveryChangeAndFinishesOncePerPress)
{
    InputTextView editor(QRectF(0, 0, 390, 600));
    ASSERT_NE(editor.textView, nullptr);
    QList<std::pair<QString, bool>> offered;
    editor.shouldChangeTextClosure = [&offered](const QString& text, bool deleting) {
        offered << std::make_pair(text, deleting);
        return true;
    };
    platform::TextView* text = editor.textView;
    text->setText(QStringLiteral("Sunny"));
    EXPECT_TRUE(text->delegate()->textViewShouldChangeText(text, { 5, 0 }, QStringLiteral("!")));
    EXPECT_TRUE(text->delegate()->textViewShouldChangeText(text, { 4, 1 }, QString()));
    EXPECT_TRUE(text->delegate()->textViewShouldChangeText(text, { 0, 5 }, QStringLiteral("Bright")));
    EXPECT_EQ(offered,
        (QList<std::pair<QString, bool>> { { QStringLiteral("Sunny!"), false }, { QStringLiteral("Sunn"), true },
            { QStringLiteral("Bright"), false } }));

    // The bar above the keyboard: the owner's count, a space, and Done.
    platform::Toolbar* bar = editor.toolbar();
    EXPECT_EQ(text->inputAccessoryView(), bar);
    ASSERT_EQ(bar->items().size(), 3);
    EXPECT_EQ(bar->viewForItem(bar->items().first()), editor.countLabel());
    EXPECT_TRUE(platform::Toolbar::isFlexibleSpace(bar->items().at(1)));
    EXPECT_EQ(editor.doneButton()->title(platform::ControlState::normal), QStringLiteral("Done"));
    EXPECT_EQ(editor.countLabel()->frame().size(), QSizeF(150, 14));
    editor.setCountLabelTextColor(UIColor::red218());
    EXPECT_EQ(editor.countLabel()->textColor(), UIColor::red218());

    QList<platform::Button*> finished;
    editor.buttonClosure = [&finished](platform::Button* button) { finished << button; };
    text->becomeFirstResponder();
    editor.doneButton()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_FALSE(text->isFirstResponder());
    text->becomeFirstResponder();
    editor.shrinkButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_EQ(finished, (QList<platform::Button*> { nullptr, nullptr }));
}

TEST_F(ReportFormCells, TheEditorsTextFollowsTheKeyboardUpAndBackDown)
{
    InputTextView editor(QRectF(0, 0, 390, 600));
    editor.layoutIfNeeded();
    EXPECT_EQ(editor.textView->frame().bottom(), 600);
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    const double lift = 300 - (UIDevice::isIphoneXOrAbove() ? editor.toolbar()->frame().height() / 2 : 0);

    center.post(
        platform::Keyboard::willShowNotification, { { platform::Keyboard::frameEndKey, QRectF(0, 544, 390, 300) } });
    EXPECT_EQ(editor.textView->frame().bottom(), 600 - lift);
    // A notification without an end frame, or with something else under the key, changes nothing.
    center.post(platform::Keyboard::willShowNotification, {});
    center.post(
        platform::Keyboard::willShowNotification, { { platform::Keyboard::frameEndKey, QStringLiteral("300") } });
    EXPECT_EQ(editor.textView->frame().bottom(), 600 - lift);
    center.post(platform::Keyboard::willHideNotification, {});
    EXPECT_EQ(editor.textView->frame().bottom(), 600);
}

TEST_F(ReportFormCells, TheSingleChoiceBadgeIsATealPillFortyPointsWiderThanItsTitle)
{
    auto row = awake<MultiSelectionTableViewCell>(QRectF(0, 0, 375, 200));
    platform::TextField* field = row->textField();
    EXPECT_EQ(row->selectionView->selectType, SelectType::multiple);
    EXPECT_FALSE(field->isHiddenView());
    EXPECT_TRUE(field->text().isEmpty());
    row->setSelectType(SelectType::multiple);
    EXPECT_TRUE(field->isHiddenView());
    row->setSelectType(SelectType::single);
    EXPECT_FALSE(field->isHiddenView());

    const QString title = QStringLiteral("Condominium");
    row->showSelection(title, false);
    row->titleView()->layoutIfNeeded();
    const double measured = CGSize::estimateSize(title, UIFont::semiBoldFont(12), QSizeF(177, 32)).width();
    // Frames fall on whole points.
    EXPECT_NEAR(field->frame().width(), measured + 40, 0.5);
    EXPECT_EQ(field->frame().height(), 32);
    EXPECT_EQ(field->frame().right(), 375 - 20);
    EXPECT_EQ(field->text(), title);
    EXPECT_EQ(field->font().pointSizeF(), UIFont::semiBoldFont(12).pointSizeF());
    EXPECT_EQ(field->font().weight(), UIFont::semiBoldFont(12).weight());
    EXPECT_EQ(field->textColor(), UIColor::tradewindLight());
    EXPECT_EQ(field->textAlignment(), platform::TextAlignment::Center);
    EXPECT_EQ(field->borderWidth(), 1);
    EXPECT_EQ(field->borderColor(), UIColor::tradewindLight());
    EXPECT_EQ(field->cornerRadius(), 16);

    // Closed without a title: the pill stays.
    row->showSelection(std::nullopt, false);
    EXPECT_EQ(field->text(), title);
    // Open: a plain, empty field of the full width.
    row->showSelection(title, true);
    row->titleView()->layoutIfNeeded();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(field->frame().width(), 177);
    EXPECT_EQ(field->borderWidth(), 0);
    EXPECT_EQ(field->textAlignment(), platform::TextAlignment::Right);
    EXPECT_EQ(field->textColor(), UIColor::gray96());
}

TEST_F(ReportFormCells, ChoiceRowsReportTapsAndShowWhatTheOwnerSaysIsSelected)
{
    const QStringList options { QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East"),
        QStringLiteral("West") };
    const double height = MultiSelectionGrid::viewHeight(375, options);
    EXPECT_DOUBLE_EQ(
        height, 52 + ListingSelectionView::collectionViewHeight(327, options, UIFont::semiBoldFont(12), 1.5) + 20);
    EXPECT_EQ(MultiSelectionCollectionViewCell::viewHeight(375, options, QSizeF(1, 1)), height);

    auto row = awake<MultiSelectionTableViewCell>(QRectF(0, 0, 375, height));
    row->selections = options;
    QList<int> tapped;
    row->selectClosure = [&tapped](int index) { tapped << index; };
    row->reloadData();
    testsupport::layOutAll(row.get());
    ASSERT_NE(option(row->selectionView, 3), nullptr);
    // Without isSelectClosure nothing is shown selected.
    EXPECT_EQ(option(row->selectionView, 1)->backgroundColor(), UIColor::gray249());
    // The grid carries no prefix of the row's own.
    EXPECT_EQ(option(row->selectionView, 1)->elementLabel->accessibilityLabel(), QStringLiteral(" Suboption: South"));
    EXPECT_EQ(row->selectionView->collectionView()->contentInset().left, 24);

    QList<bool> model { false, true, false, false };
    row->isSelectClosure = [&model](int index) { return model.value(index); };
    row->reloadData();
    EXPECT_EQ(option(row->selectionView, 1)->backgroundColor(), UIColor::tradewindLight());
    row->selectionView->collectionView()->tapItem(platform::IndexPath(0, 3));
    row->selectionView->collectionView()->tapItem(platform::IndexPath(0, 1));
    EXPECT_EQ(tapped, (QList<int> { 3, 1 }));

    // Fewer titles than the grid counted read as blank options.
    EXPECT_EQ(row->listingSelectionViewTextAt(row->selectionView, platform::IndexPath(0, 9)), QString());
}

TEST_F(ReportFormCells, TheCollectionChoiceRemembersTheLastTapAndReloadsInsteadOfEditing)
{
    auto item = awake<MultiSelectionCollectionViewCell>(QRectF(0, 0, 375, 160));
    EXPECT_EQ(item->selectionView->selectType, SelectType::single);
    EXPECT_EQ(item->selectedIndex, -1);
    item->selections = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
    QList<int> tapped;
    item->selectClosure = [&tapped](int index) { tapped << index; };
    item->reloadData();
    testsupport::layOutAll(item.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(item->listingSelectionViewIsItemSelectedAt(item->selectionView, platform::IndexPath(0, i)));
    item->selectionView->collectionView()->tapItem(platform::IndexPath(0, 2));
    item->selectionView->collectionView()->tapItem(platform::IndexPath(0, 2));
    EXPECT_EQ(tapped, (QList<int> { 2, 2 }));
    EXPECT_EQ(item->selectedIndex, 2);
    item->reloadData();
    EXPECT_TRUE(item->listingSelectionViewIsItemSelectedAt(item->selectionView, platform::IndexPath(0, 2)));

    int reloads = 0;
    item->reloadClosure = [&reloads] { ++reloads; };
    platform::TextField* field = item->textField();
    EXPECT_FALSE(field->delegate()->textFieldShouldBeginEditing(field));
    EXPECT_EQ(reloads, 1);
}

TEST_F(ReportFormCells, SubSelectionRowsAskTheOwnerAndTellWhichMainOptionWasChosen)
{
    const QStringList subOptions { QStringLiteral("Oak"), QStringLiteral("Maple"), QStringLiteral("Tile") };
    EXPECT_DOUBLE_EQ(SlideWithSelectionParts::viewHeight(375, subOptions),
        ListingSelectionView::collectionViewHeight(327, subOptions, UIFont::semiBoldFont(12), 1.5) + 193);

    auto row = awake<SlideWithSelectionTableViewCell>(
        QRectF(0, 0, 375, SlideWithSelectionParts::viewHeight(375, subOptions)));
    testsupport::layOutAll(row.get());
    // A fresh row: no marker; the grid empty without fieldClosure, in multiple choice.
    EXPECT_TRUE(row->requiredView()->isHiddenView());
    EXPECT_EQ(row->numberOfItems(row->listingSelectionView), 0);
    EXPECT_EQ(row->listingSelectionView->selectType, SelectType::multiple);
    EXPECT_EQ(row->topSectionView->frame().height(), 111);
    row->showRequiredView(true);
    testsupport::layOutAll(row.get());
    EXPECT_EQ(row->requiredView()->frame(), QRectF(0, 0, 3, row->frame().height()));
    EXPECT_EQ(row->requiredView()->backgroundColor(), UIColor::red218());

    QStringList titles = subOptions;
    QList<bool> flags { true, false, false };
    QList<int> slid;
    bool allow = false;
    row->fieldClosure = [&titles] { return titles; };
    row->isSelectClosure = [&flags](int index) { return flags.value(index); };
    row->shouldSelectClosure = [&](int index, bool state) {
        if (allow)
            flags[index] = state;
        return allow;
    };
    row->slideSelectionClosure = [&slid](int index) { slid << index; };
    row->setCellTitle(QStringLiteral("Floors"), { QStringLiteral("Wood"), QStringLiteral("Stone") }, 1);
    row->reloadData();
    testsupport::layOutAll(row.get());
    EXPECT_EQ(row->cellTitleLabel->text(), QStringLiteral("Floors"));
    EXPECT_EQ(row->slideSelectionView->selectedIndex, 1);

    // A refused change leaves the mark; an allowed one moves it.
    row->listingSelectionView->collectionView()->tapItem(platform::IndexPath(0, 1));
    EXPECT_EQ(option(row->listingSelectionView, 1)->backgroundColor(), UIColor::gray249());
    allow = true;
    row->listingSelectionView->collectionView()->tapItem(platform::IndexPath(0, 1));
    EXPECT_EQ(flags, (QList<bool> { true, true, false }));
    EXPECT_EQ(option(row->listingSelectionView, 1)->backgroundColor(), UIColor::tradewindLight());
    EXPECT_EQ(option(row->listingSelectionView, 0)->elementLabel->accessibilityLabel(),
        QStringLiteral(" Suboption Selected: Oak"));

    // Setting the index in code tells nobody; an index past the options changes nothing.
    row->setCellTitle(QStringLiteral("Floors"), { QStringLiteral("Wood"), QStringLiteral("Stone") }, 2);
    EXPECT_EQ(row->slideSelectionView->selectedIndex, 1);
    row->setSlideSelectionIndex(0);
    EXPECT_EQ(row->slideSelectionView->selectedIndex, 0);
    EXPECT_TRUE(slid.isEmpty());
    row->slideSelectionView->selectionButtonTouched(row->slideSelectionView->buttons.at(1));
    EXPECT_EQ(slid, QList<int> { 1 });
    // Rebuilt at every configuration, the slider still has one drag recognizer.
    EXPECT_EQ(row->slideSelectionView->slideButton()->gestureRecognizers().size(), 1);

    // The owner now has fewer titles than the grid counted.
    titles = { QStringLiteral("Oak") };
    EXPECT_EQ(row->listingSelectionViewTextAt(row->listingSelectionView, platform::IndexPath(0, 2)), QString());
    row->setSelectionCountLabel(QStringLiteral("1 of 3"));
    EXPECT_EQ(row->countLabel->text(), QStringLiteral("1 of 3"));
    row->setSelectionCountLabel(std::nullopt);
    EXPECT_TRUE(row->countLabel->text().isEmpty());

    auto item = awake<SlideWithSelectionCollectionViewCell>(QRectF(0, 0, 375, 260));
    item->setSlideSelectionTitles({ QStringLiteral("Yes"), QStringLiteral("No") }, 1);
    EXPECT_EQ(item->slideSelectionView->selectedIndex, 1);
    EXPECT_EQ(
        item->listingSelectionViewShouldSelect(item->listingSelectionView, platform::IndexPath(0, 0), true), true);
}
