// The report form screen: its cells and heights per element kind, the form's validity, the
// write-back of edited elements, the keyboard insets, the drawer's effects, and the yes/no,
// choice, one-line text, date, time and sub-selection rows driven through the window.
#include "ReportFormTestSupport.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUI/TextInputView.h"

#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Report/TimePickerViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "VeltmoorUI/Cell/CollectionView/MultiSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SlideWithSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SegmentedControlTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "VeltmoorUtils/Extension/StringNumbers.h"

#include "platform/ui/DatePicker.h"
#include "platform/core/Clock.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextField.h"

#include "support/Settle.h"

#include <typeinfo>

using namespace reportform;

namespace {

// Shared by several tests, so a change here moves their numbers too. With two choices the row is
// 52 high while collapsed and takes the height of a two-option grid once expanded.
const char* const radioJson = R"({"element_class": "radio", "ui_type": "collapsible", "title": "Price Basis",
    "selections": ["List Price", "Sold Price"], "placeholder": "Choose"})";
// The three labels decide the grid height checked for a multi-select row, and their order decides
// the order in which chosen labels are listed: ticking 0 and then 2 gives "Price per Square Foot",
// "Price Trend".
const char* const multiJson = R"({"element_class": "multi-select", "ui_type": "collapsible", "title": "Charts",
    "selections": ["Price per Square Foot", "Days on Market", "Price Trend"]})";
// The limit of 2 is smaller than the first option's three sub-options, so a third tick can be
// refused. The second option has its own two, which lets a test see that changing the main option
// drops the ticks made under the first.
const char* const subJson = R"({"element_class": "radio-with-subselection", "title": "Area", "max": 2,
    "selections": [{"label": "Neighborhood", "sub_selections": ["Same Building", "Same Block", "Same Area"]},
                   {"label": "Radius", "sub_selections": ["0.25 mi", "0.5 mi"]}]})";

// Turns the class of a cell into a word that a table of cases can hold and a failure message can
// print. The casts run from top to bottom and the first that succeeds names the cell; null gives
// "none", and a cell that passes no cast gives "plain", so a new cell class needs its own cast
// here or it is reported as plain.
QString kindOf(platform::TableViewCell* cell)
{
    if (!cell)
        return QStringLiteral("none");
    if (dynamic_cast<MultiSelectionTableViewCell*>(cell))
        return QStringLiteral("MultiSelection");
    if (dynamic_cast<TextFieldTableViewCell*>(cell))
        return QStringLiteral("TextField");
    if (dynamic_cast<SegmentedControlTableViewCell*>(cell))
        return QStringLiteral("SegmentedControl");
    if (dynamic_cast<SlideWithSelectionTableViewCell*>(cell))
        return QStringLiteral("SlideWithSelection");
    if (dynamic_cast<TextInputTableViewCell*>(cell))
        return QStringLiteral("TextInput");
    if (dynamic_cast<PhotoPreviewTableViewCell*>(cell))
        return QStringLiteral("PhotoPreview");
    return QStringLiteral("plain");
}

// Adds nothing to the shared fixture; it gives these tests their own suite name. The screen, the
// table, the cell lookup and the element lookup they use come from the base, and the test
// framework builds a new fixture object for each test.
class ReportFormScreenTest : public FormScreenTest
{
};

// Two parallel lists drive this test: row n of the form is checked against entry n of the cases,
// so an element added to one needs its entry at the same place in the other.
TEST_F(ReportFormScreenTest, EachElementKindHasItsCellAndHeight)
{
    // Same definition as the collapsed row before it in the form; the flag alone makes the
    // difference between a height of 52 and that of the grid.
    Element expandedRadio = element(radioJson);
    expandedRadio.isExpanded = true;
    Element withText = element(R"({"element_class": "text", "ui_type": "multi-line", "max": 240,
        "placeholder": "short"})");
    // Written straight into the element, past any check on typing, so it may be longer than the
    // limit of 240. The expected height is measured on all 300 letters.
    withText.text = QString(300, u'w');
    Element choseOne = element(R"({"element_class": "photo-selector", "ui_type": "half-width", "max": 5})");
    choseOne.photos = photos(3);
    // Selection, not the number of photos, sets the height: three photos with one selected give a
    // row of 186, two photos with none selected give 50, and a photo element without photos gives
    // 0.
    choseOne.photos[1]->isSelected = true;
    Element noneChosen = element(R"({"element_class": "photo-selector", "ui_type": "full-width", "max": 5})");
    noneChosen.photos = photos(2);
    Element subSelected = element(subJson);
    // A main option has to be chosen before the sub-option titles are read below; index 0 gives
    // the three titles of "Neighborhood", which set the expected height of this row.
    subSelected.setSelectedIndex(0);

    // Starts with an element class the form does not know, which still has to give a plain row of
    // 52 and not fail. The photo element without photos sits at row 13, between rows that do have
    // a height, so a row of height 0 must not shift those after it.
    const QList<Element> form = {
        element(R"({"element_class": "mystery"})"),
        element(R"({"element_class": "boolean", "title": "Map"})"),
        element(radioJson),
        expandedRadio,
        element(multiJson),
        subSelected,
        element(R"({"element_class": "text", "ui_type": "tag-bubble", "max": 3})"),
        element(R"({"element_class": "text", "ui_type": "full-line", "max": 20})"),
        element(R"({"element_class": "text", "ui_type": "multi-line", "max": 20})"),
        element(R"({"element_class": "text", "ui_type": "multi-line", "max": 20, "placeholder": "Placeholder text"})"),
        withText,
        element(R"({"element_class": "text", "ui_type": "single-line", "format": {"type": "string"}, "max": 5})"),
        element(R"({"element_class": "text", "ui_type": "date-picker", "format": {"type": "date"}})"),
        element(R"({"element_class": "photo-selector", "ui_type": "half-width", "max": 5})"),
        noneChosen,
        choseOne,
    };
    show(form);
    const double width = table()->frame().width();
    // The expected grid heights depend on the table's width, so they are worked out after the form
    // is shown. The three-option height comes from the cell class and the two-option height from
    // the screen's own size method.
    const double grid3 = MultiSelectionCollectionViewCell::viewHeight(
        width, element(multiJson).selectionLabels(), QSizeF(table()->frame().width(), 52));
    const double grid2 = screen->multiSelectionCollectionViewCellSize({ "List Price", "Sold Price" }).height();
    // Text wraps inside the side insets. Measuring with the full width of the view would fit more
    // letters on a line and could give fewer lines than the row really shows.
    const double textWidth = screen->view()->bounds().width() - TextInputTableViewCell::textViewSideInsets;
    struct Case
    {
        const char* kind;
        double height;
    };
    // Fixed heights are written as numbers, while heights that follow from labels or text are
    // computed with the cell classes' own measuring methods, so these stay right when a font or a
    // width changes.
    const Case cases[] = {
        { "plain", 52 },
        { "SegmentedControl", 52 },
        { "MultiSelection", 52 },
        { "MultiSelection", grid2 },
        { "MultiSelection", grid3 },
        { "SlideWithSelection", SlideWithSelectionCollectionViewCell::viewHeight(width, subSelected.subSelectionTitles()) },
        { "TextInput", 150 },
        { "TextInput", 104 },
        { "TextInput", 72 },
        { "TextInput", TextInputTableViewCell::cellHeight("Placeholder text", textWidth).height() },
        { "TextInput", TextInputTableViewCell::cellHeight(QString(300, u'w'), textWidth).height() },
        { "TextField", 52 },
        { "TextField", 52 },
        { "none", 0 },
        { "PhotoPreview", 50 },
        { "PhotoPreview", 186 },
    };
    // The loop below indexes the cases by form row, so a shorter list would be read past its end.
    // The assertion stops the test before that can happen.
    ASSERT_EQ(std::size(cases), size_t(form.size()));
    // Without this the multi-select case could pass with a grid no higher than a collapsed row,
    // and would then say nothing about the grid being shown.
    EXPECT_GT(grid3, 52);
    // Measured on the text, not on the placeholder.
    EXPECT_GT(cases[10].height, cases[9].height);
    // An upper bound of 330 for the long text, so that a measurement that grows without reason is
    // caught even though the expected and the actual height come from the same method.
    EXPECT_LE(cases[10].height, 72 + 240 + 18);
    for (int row = 0; row < form.size(); ++row) {
        SCOPED_TRACE(row);
        const platform::IndexPath path(0, row);
        // The height is checked twice: as the screen answers when asked, and as the table laid the
        // row out. The two differ if the table holds heights from an earlier state.
        EXPECT_DOUBLE_EQ(screen->heightForRow(table(), path), cases[row].height);
        EXPECT_DOUBLE_EQ(table()->rectForRow(path).height(), cases[row].height);
        // A row of height 0 is not asked for its cell, so the kind given for it in the cases is
        // not compared.
        if (cases[row].height > 0) {
            EXPECT_EQ(kindOf(cell(row)), cases[row].kind);
        }
    }
    EXPECT_EQ(table()->numberOfSections(), 1);
}

// Every expected height is measured afresh with the same text and width the screen should be
// using. A height remembered by width alone would fail after the edit, and one remembered by text
// alone would fail after the view is narrowed.
TEST_F(ReportFormScreenTest, ALongTextIsMeasuredAgainWhenItsTextOrWidthChanges)
{
    Element notes = element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Notes", "max": 2000})");
    notes.text = QStringLiteral("One line.");
    show({ notes });
    const platform::IndexPath row(0, 0);
    const double textWidth = screen->view()->bounds().width() - TextInputTableViewCell::textViewSideInsets;
    const qreal oneLine = screen->heightForRow(table(), row);
    EXPECT_DOUBLE_EQ(oneLine, TextInputTableViewCell::cellHeight("One line.", textWidth).height());
    // Asked twice, the same answer.
    EXPECT_DOUBLE_EQ(screen->heightForRow(table(), row), oneLine);

    // The sentence is 60 characters with its closing space, so five of them make 300: enough to
    // wrap, and well below the limit of 2000.
    const QString longer = QStringLiteral("Bright corner unit with open views and a renovated kitchen. ").repeated(5);
    notes.text = longer;
    // The screen holds its own copy of the element, so changing the local one has no effect until
    // it is handed back here. The copy still counts as the same element, which is how the screen
    // finds the entry to replace.
    screen->updateElement(notes);
    const qreal edited = screen->heightForRow(table(), row);
    EXPECT_DOUBLE_EQ(edited, TextInputTableViewCell::cellHeight(longer, textWidth).height());
    EXPECT_GT(edited, oneLine);

    // A narrower screen wraps the same text into more lines.
    QRectF narrower = screen->view()->frame();
    // Only the view's frame is changed and the table is not reloaded, so the next answer has to
    // come from the view's present width and not from a width noted when the form was shown.
    narrower.setWidth(narrower.width() / 2);
    screen->view()->setFrame(narrower);
    const qreal narrow = screen->heightForRow(table(), row);
    EXPECT_DOUBLE_EQ(narrow, TextInputTableViewCell::cellHeight(longer, narrower.width() - TextInputTableViewCell::textViewSideInsets).height());
    EXPECT_GT(narrow, edited);

    // Back to the first text: its own height again, not the last one measured.
    notes.text = QStringLiteral("One line.");
    // The view is still at half its width here, so the expected height is measured at the narrow
    // width and not compared with the first one-line height, which was taken at full width.
    screen->updateElement(notes);
    EXPECT_DOUBLE_EQ(screen->heightForRow(table(), row),
        TextInputTableViewCell::cellHeight("One line.", narrower.width() - TextInputTableViewCell::textViewSideInsets).height());
}

TEST_F(ReportFormScreenTest, ATextRowTakenUpByAnotherPresentationShowsOnlyItsOwnPlaceholderAndCount)
{
    // One row at a time, so the row shown next takes up the cell the one before it showed.
    Element description = element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Description",
        "max": 2000, "placeholder": "Describe the listing"})");
    // Nineteen characters, which is where the count in "Description (19/2000)" comes from.
    description.text = QStringLiteral("Sunny corner 2 bed.");
    const Element recipients = element(R"({"element_class": "text", "ui_type": "tag-bubble", "title": "Send To",
        "max": 10, "placeholder": "E-mail addresses"})");
    Element subject = element(R"({"element_class": "text", "ui_type": "full-line", "title": "Subject", "max": 120})");
    subject.text = QStringLiteral("Comparables");
    const Element message = element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Message", "max": 2000})");
    show({ description });
    // Kept so that later rows can be compared with it by address.
    auto* first = cell<TextInputTableViewCell>(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textInputView->titleLabel->text(), "Description (19/2000)");

    struct Case
    {
        Element shown;
        QString title;
    };
    // The description comes back between the other presentations, so what a cell could carry over
    // is its text, its placeholder and its count. The tag and full-line rows show a bare title
    // although they have a limit; the multi-line rows show the count, and an element without text
    // counts as 0.
    for (const Case& c : { Case { recipients, "Send To" }, Case { description, "Description (19/2000)" },
             Case { subject, "Subject" }, Case { description, "Description (19/2000)" },
             Case { message, "Message (0/2000)" } }) {
        SCOPED_TRACE(c.title.toStdString());
        // The list is replaced directly, without the screen's write-back, so the table must be
        // told to reload before the row shows the new element.
        screen->elements = { c.shown };
        table()->reloadData();
        testsupport::settle();
        auto* row = cell<TextInputTableViewCell>(0);
        ASSERT_TRUE(row);
        // This holds up the rest of the test: if the table made a new cell, nothing could be left
        // over from the last element and the checks below would pass without proving anything.
        EXPECT_EQ(row, first);
        TextInputView* input = row->textInputView;
        EXPECT_EQ(input->titleLabel->text(), c.title);
        // The tag field shows the view's default placeholder and not the "E-mail addresses" given
        // in the element.
        if (c.shown.uiType == UIType::tagBubble) {
            ASSERT_TRUE(input->tagContainerView()->searchTextField());
            EXPECT_EQ(input->tagContainerView()->searchTextField()->placeholder(), TextInputView::defaultTagPlaceholder);
        }
        // Applies to the message, which has no text of its own; the description shown just before
        // it in the same cell must not be left standing in the text view.
        if (c.shown.uiType == UIType::multiLine && !c.shown.text)
            EXPECT_TRUE(input->textView->text().isEmpty());
    }
}

TEST_F(ReportFormScreenTest, ALongTextRowIsTallEnoughForItsWholeText)
{
    // Texts of one line to several, below the row's limit: each row's text view shows all of it, no
    // scrolling.
    const QList<int> repeats { 1, 3, 6 };
    QList<Element> form;
    for (const int count : repeats) {
        Element notes = element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Notes", "max": 2000})");
        // The rows hold 60, 180 and 360 characters, all below the limit of 2000.
        notes.text = QStringLiteral("Bright corner unit with open views and a renovated kitchen. ").repeated(count);
        form.append(notes);
    }
    show(form);
    for (int row = 0; row < int(repeats.size()); ++row) {
        SCOPED_TRACE(repeats[row]);
        auto* cell = dynamic_cast<TextInputTableViewCell*>(table()->cellForRow(platform::IndexPath(0, row)));
        ASSERT_NE(cell, nullptr);
        // The frames are compared next, so any pending layout of the cell has to be carried out
        // first; otherwise the text view could still have the size of an earlier row.
        cell->layoutIfNeeded();
        platform::TextView* text = cell->textInputView->textView;
        ASSERT_FALSE(text->isHidden());
        // Content no taller than the frame means there is nothing to scroll to. The half unit
        // allows for rounding between the measured text and the laid-out frame.
        EXPECT_LE(text->contentSize().height(), text->frame().height() + 0.5);
    }
    // Shown again at the heights the form keeps, each text area still takes all of its row below the
    // title, not just its text's own height.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first shown" : "reloaded");
        if (pass == 1) {
            table()->reloadData();
            testsupport::settle();
        }
        for (int row = 0; row < int(repeats.size()); ++row) {
            SCOPED_TRACE(repeats[row]);
            auto* cell = dynamic_cast<TextInputTableViewCell*>(table()->cellForRow(platform::IndexPath(0, row)));
            ASSERT_NE(cell, nullptr);
            // Worked out from the cell's height, not from the text: the text view starts at the
            // top offset and runs to the bottom of the row. A view that shrank to its text would
            // leave a strip at the bottom where a tap misses it.
            EXPECT_EQ(cell->textInputView->textView->frame().height(),
                cell->frame().height() - TextInputTableViewCell::textViewTopOffset);
        }
    }
}

TEST_F(ReportFormScreenTest, ValidityWriteBackAndAnEmptyForm)
{
    // A form without elements keeps its one section with no rows, and counts as valid because
    // there is no element that could fail.
    show({});
    EXPECT_EQ(table()->numberOfSections(), 1);
    EXPECT_EQ(table()->numberOfRows(0), 0);
    EXPECT_TRUE(screen->areElementsValid());

    Element required = element(R"({"element_class": "text", "ui_type": "full-line", "required": true, "max": 10})");
    Element optional = element(R"({"element_class": "boolean", "title": "Map"})");
    // Validity is read from the list itself, so the elements can be set without showing them. The
    // unanswered boolean is not required and does no harm; the required text without a value makes
    // the whole form invalid.
    screen->elements = { optional, required };
    EXPECT_FALSE(screen->areElementsValid());
    required.text = QStringLiteral("filled");
    // The counter is compared with its value just before the call, since showing the form may
    // already have raised it.
    const int before = screen->reloads;
    screen->updateElement(required);
    EXPECT_EQ(screen->reloads, before + 1);
    EXPECT_EQ(at(1).text, "filled");
    EXPECT_TRUE(screen->areElementsValid());

    // An element no longer listed replaces nothing, and the hook still runs.
    Element stranger = element(R"({"element_class": "text", "ui_type": "full-line"})");
    stranger.text = QStringLiteral("x");
    // The stranger has the same element class and presentation as the required text in the form,
    // yet it must not replace it: an element is matched by its identity, not by its kind. The list
    // keeps its two entries and the earlier text.
    screen->updateElement(stranger);
    EXPECT_EQ(screen->reloads, before + 2);
    ASSERT_EQ(screen->elements.size(), 2);
    EXPECT_EQ(at(0), optional);
    EXPECT_EQ(at(1).text, "filled");
}

TEST_F(ReportFormScreenTest, TheKeyboardInsetIsOneKeyboardHigh)
{
    show({ element(R"({"element_class": "text", "ui_type": "full-line"})") });
    platform::Keyboard& keyboard = platform::Keyboard::shared();
    // A keyboard 300 high at the bottom of a screen 844 high, so its top edge is at 544.
    const QRectF frame(0, 844 - 300, 390, 300);
    keyboard.simulateShow(frame);
    // The show notice can arrive more than once while the keyboard is up. The inset has to be set
    // and not added to: adding would give 600 after this second notice.
    keyboard.simulateShow(frame);
    EXPECT_DOUBLE_EQ(table()->contentInset().bottom, 300);
    EXPECT_DOUBLE_EQ(table()->contentInset().top, 0);
    EXPECT_EQ(table()->scrollIndicatorInsets(), table()->contentInset());
    ASSERT_TRUE(screen->keyboardFrame);
    EXPECT_DOUBLE_EQ(screen->keyboardFrame->height(), 300);

    // A notification without a frame changes nothing.
    platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willShowNotification);
    EXPECT_DOUBLE_EQ(table()->contentInset().bottom, 300);

    keyboard.simulateHide();
    EXPECT_EQ(table()->contentInset(), platform::EdgeInsets());
    EXPECT_EQ(table()->scrollIndicatorInsets(), platform::EdgeInsets());
}

TEST_F(ReportFormScreenTest, TheDrawerHidesTheBarWhileOpenAndClosingEndsEditing)
{
    show({ element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Notes", "max": 240})"),
        element(R"({"element_class": "text", "ui_type": "single-line", "title": "Name", "format": {"type": "string"}, "max": 30})") });
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // The editor is opened through the screen's method and not by a tap, so this test depends on
    // the drawer alone and not on where the row can be touched.
    screen->editText(platform::IndexPath(0, 0));
    testsupport::settle();
    EXPECT_EQ(screen->drawerView()->position(), platform::DrawerPosition::open);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // Must hold before the first subview is taken, as an empty list has none to give.
    ASSERT_EQ(screen->drawerView()->subviews().size(), 1);
    auto* editor = dynamic_cast<InputTextView*>(screen->drawerView()->subviews().first());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->textView->isFirstResponder());

    int reloadsOfTable = 0;
    // Closing ends editing, reloads every row and brings the bar back.
    editor->doneToolbarButtonTouched();
    testsupport::settle();
    EXPECT_EQ(screen->drawerView()->position(), platform::DrawerPosition::closed);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // No text input holds the focus any more, so the keyboard cannot stay up after the editor has
    // gone.
    EXPECT_EQ(platform::TextInput::current(), nullptr);
    EXPECT_TRUE(screen->drawerView()->isHiddenView());
    Q_UNUSED(reloadsOfTable);

    // Opening again empties the drawer first: one editor at a time.
    screen->editText(platform::IndexPath(0, 0));
    testsupport::settle();
    // An editor left over from the first opening would make this 2.
    EXPECT_EQ(screen->drawerView()->subviews().size(), 1);
}

TEST_F(ReportFormScreenTest, YesNoRowStoresTheAnswerAndTappingItAgainClearsIt)
{
    show({ element(R"({"element_class": "boolean", "title": "Include Map", "required": true})") });
    auto* row = cell<SegmentedControlTableViewCell>(0);
    ASSERT_TRUE(row);
    // Minus one stands for no segment chosen, which is how an unanswered question is shown.
    EXPECT_EQ(row->selectedSegmentIndex, -1);
    EXPECT_FALSE(row->requiredView()->isHiddenView());
    UnselectSegmentedControl* control = row->segmentedControl;
    ASSERT_TRUE(control);
    const QRectF bounds = control->rect();
    // Two equal segments have their centres at a quarter and three quarters of the width: in a
    // control 200 wide, yes is tapped at 50 and no at 150.
    const QPointF yes(bounds.width() * 0.25, bounds.center().y());
    const QPointF no(bounds.width() * 0.75, bounds.center().y());

    uitest::click(control, yes);
    testsupport::settle();
    EXPECT_EQ(at(0).boolState, BoolState::yes);
    // The cell is looked up again after each answer, because storing it may refresh the table and
    // put another cell in the row.
    row = cell<SegmentedControlTableViewCell>(0);
    EXPECT_EQ(row->selectedSegmentIndex, 0);
    uitest::click(row->segmentedControl, no);
    testsupport::settle();
    EXPECT_EQ(at(0).boolState, BoolState::no);
    row = cell<SegmentedControlTableViewCell>(0);
    // The same segment is tapped a second time, so the answer goes from no to unanswered and not
    // back to yes.
    uitest::click(row->segmentedControl, no);
    testsupport::settle();
    EXPECT_EQ(at(0).boolState, BoolState::ignore);
}

TEST_F(ReportFormScreenTest, RadioOpensChoosesAndClosesMultiSelectTogglesInPlace)
{
    show({ element(radioJson), element(multiJson) });
    auto* radio = cell<MultiSelectionTableViewCell>(0);
    ASSERT_TRUE(radio);
    // A tap on the row opens it: the grid shows.
    uitest::click(radio, QPointF(60, 26));
    testsupport::settle();
    EXPECT_TRUE(at(0).isExpanded);
    EXPECT_GT(table()->rectForRow(platform::IndexPath(0, 0)).height(), 52);

    radio = cell<MultiSelectionTableViewCell>(0);
    platform::CollectionView* grid = radio->selectionView->collectionView();
    testsupport::settle();
    // Item 1 is the second option, "Sold Price". The lookup gives a cell only for an item that is
    // laid out, hence the check before the click.
    platform::CollectionViewCell* option = grid->cellForItem(platform::IndexPath(0, 1));
    ASSERT_TRUE(option);
    uitest::click(option);
    testsupport::settle();
    EXPECT_EQ(at(0).selectedIndex(), 1);
    EXPECT_FALSE(at(0).isExpanded);
    EXPECT_DOUBLE_EQ(table()->rectForRow(platform::IndexPath(0, 0)).height(), 52);
    radio = cell<MultiSelectionTableViewCell>(0);
    EXPECT_EQ(radio->textField()->text(), "Sold Price");

    // Open and tap the header again without choosing: closed again, the choice kept.
    uitest::click(radio, QPointF(60, 26));
    testsupport::settle();
    EXPECT_TRUE(at(0).isExpanded);
    uitest::click(cell<MultiSelectionTableViewCell>(0), QPointF(60, 26));
    testsupport::settle();
    EXPECT_FALSE(at(0).isExpanded);
    EXPECT_EQ(at(0).selectedIndex(), 1);

    // A multi-select row always shows its grid; options toggle one by one.
    auto* multi = cell<MultiSelectionTableViewCell>(1);
    ASSERT_TRUE(multi);
    const int reloads = screen->reloads;
    // The cell's own closures are called here instead of clicking. Each call writes the element
    // back, which the reload counter shows as one step for each toggle.
    multi->selectClosure(0);
    multi->selectClosure(2);
    EXPECT_EQ(at(1).selectedLabels(), (QStringList { "Price per Square Foot", "Price Trend" }));
    EXPECT_EQ(screen->reloads, reloads + 2);
    EXPECT_TRUE(multi->isSelectClosure(2));
    EXPECT_FALSE(multi->isSelectClosure(1));
    multi->selectClosure(0);
    EXPECT_EQ(at(1).selectedLabels(), QStringList { "Price Trend" });
}

TEST_F(ReportFormScreenTest, OneLineTextsKeepTheirLastValidValueKeystrokeByKeystroke)
{
    // The limits mean different things by format: for strings and free text the maximum is a
    // number of characters, for money, float and integer it is the largest value. "Code" stops at
    // three letters, while "Price" accepts anything up to 100.
    show({
        element(R"({"element_class": "text", "ui_type": "single-line", "title": "Code", "format": {"type": "string"}, "max": 3})"),
        element(R"({"element_class": "text", "ui_type": "single-line", "title": "Price", "format": {"type": "money", "prefix": "$"}, "min": 0, "max": 100})"),
        element(R"({"element_class": "text", "ui_type": "single-line", "title": "Baths", "format": {"type": "float", "decimal_places": 1}, "min": 0, "max": 50})"),
        element(R"({"element_class": "text", "ui_type": "single-line", "title": "Note", "max": 5})"),
        element(R"({"element_class": "text", "ui_type": "single-line", "title": "Rooms", "format": {"type": "integer"}, "min": 0, "max": 5000})"),
    });
    struct Case
    {
        int row;
        const char* typed;
        std::optional<QString> stored;
        platform::KeyboardType keyboard;
    };
    // A keystroke that would break the format or the limit is dropped and the text before it
    // stays. For "500" with a maximum of 100, 5 and 50 are kept and 500 is refused, leaving "50".
    // For "12.5" in an integer field the point is dropped and the 5 still follows, giving "125".
    const Case cases[] = {
        { 0, "abcd", QStringLiteral("abc"), platform::KeyboardType::standard },
        { 1, "500", QStringLiteral("50"), platform::KeyboardType::numberPad },
        { 2, "1.25", QStringLiteral("1.2"), platform::KeyboardType::decimalPad },
        // A text without a format is free text.
        { 3, "hi there", QStringLiteral("hi th"), platform::KeyboardType::standard },
        { 4, "12.5", QStringLiteral("125"), platform::KeyboardType::numberPad },
        { 4, "0", StringExtension::numberString(QStringLiteral("1250")), platform::KeyboardType::numberPad },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* row = cell<TextFieldTableViewCell>(c.row);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->textField()->keyboardType(), c.keyboard);
        // The last two cases type into the same field. Leaving out the click when it already has
        // the focus keeps the caret behind "125", so the added 0 makes 1250, which is then stored
        // in the grouped form of the number helper.
        if (!row->textField()->isFirstResponder())
            uitest::click(row->textField());
        uitest::type(row->textField(), QString::fromLatin1(c.typed));
        // The stored value and the text in the field are checked separately, since a refused
        // keystroke could be kept out of the element and still be left showing on screen.
        EXPECT_EQ(at(c.row).text, c.stored);
        EXPECT_EQ(row->textField()->text(), c.stored.value_or(QString()));
    }
    // The money field shows its sign in front of the value.
    auto* money = cell<TextFieldTableViewCell>(1);
    EXPECT_EQ(money->textField()->leftViewMode(), platform::TextFieldViewMode::always);
    EXPECT_TRUE(at(1).isValid());

    // Emptying a number field clears the value.
    uitest::click(money->textField());
    // The field holds "50" after the earlier case. The caret goes to the end first so that both
    // backspaces remove a digit; the result is no value at all, not an empty string or zero.
    uitest::key(money->textField(), Qt::Key_End);
    uitest::key(money->textField(), Qt::Key_Backspace);
    uitest::key(money->textField(), Qt::Key_Backspace);
    EXPECT_EQ(at(1).text, std::nullopt);
}

TEST_F(ReportFormScreenTest, ADateIsPickedInTheCalendarFrom1980ToTheEndOfNextYear)
{
    Element date = element(R"({"element_class": "text", "ui_type": "date-picker", "title": "Valuation Date", "format": {"type": "date"}})");
    date.text = QStringLiteral("03/15/2024");
    Element old = date;
    old = element(R"({"element_class": "text", "ui_type": "date-picker", "title": "Built", "format": {"type": "date"}})");
    old.text = QStringLiteral("06/01/1975");
    show({ date, old });

    auto* row = cell<TextFieldTableViewCell>(0);
    ASSERT_TRUE(row);
    uitest::click(row, QPointF(row->width() - 60, 26));
    testsupport::settle();
    EXPECT_EQ(platform::TextInput::current(), nullptr) << "a date never shows the keyboard";
    // The calendar comes inside a navigation controller of its own that is presented over the
    // form, so the picker is found at the top of that stack.
    auto* stack = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    auto* picker = qobject_cast<DatePickerViewController*>(stack->topViewController());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->dates.size(), 2);
    EXPECT_EQ(picker->dates.first().date(), QDate(1980, 1, 1));
    EXPECT_EQ(picker->dates.last().date(), QDate(QDate::currentDate().year() + 1, 12, 31));
    ASSERT_TRUE(picker->minimumDate);
    // The picker's minimum date carries the date now in the row, not the earliest one allowed; the
    // allowed window is in its list of two dates.
    EXPECT_EQ(picker->minimumDate->date(), QDate(2024, 3, 15));
    EXPECT_TRUE(picker->showSingleDatePicker);
    EXPECT_EQ(picker->dateType, DateType::start);

    // Calls the handler the screen gave to the picker, as a choice in the calendar would. The date
    // comes back as month, day and year with leading zeros, so 4 July 2025 becomes "07/04/2025".
    picker->selectionHandler(QDateTime(QDate(2025, 7, 4), QTime(0, 0)), true);
    testsupport::settle();
    EXPECT_EQ(at(0).text, "07/04/2025");
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(cell<TextFieldTableViewCell>(0)->textField()->text(), "07/04/2025");

    // A date outside the window stays in the row; the calendar opens without a choice, and
    // closing it keeps the date.
    row = cell<TextFieldTableViewCell>(1);
    EXPECT_EQ(row->textField()->text(), "06/01/1975");
    uitest::click(row, QPointF(row->width() - 60, 26));
    testsupport::settle();
    stack = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
    ASSERT_TRUE(stack);
    picker = qobject_cast<DatePickerViewController*>(stack->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->minimumDate);
    // Closing without a date must be told apart from choosing an empty one: the element keeps its
    // text.
    picker->selectionHandler(std::nullopt, true);
    testsupport::settle();
    EXPECT_EQ(at(1).text, "06/01/1975");
}

// A showing is arranged ahead: its date is picked from today on, where a valuation's may look back to 1980.
TEST_F(ReportFormScreenTest, AShowingsDateIsPickedFromTodayOn)
{
    // The clock is held on the last day of a year. The window then starts on 31 December 2026 and
    // ends on 31 December 2027, so its end must come from the year of today plus one and not from
    // a fixed number of days.
    platform::Clock::setNow(QDateTime(QDate(2026, 12, 31), QTime(15, 0)));
    Element showing = element(R"({"element_class": "text", "ui_type": "date-picker", "title": "Showing Date",
        "key": "report.showing.date", "required": true, "format": {"type": "date"}})");
    Element valuation = element(R"({"element_class": "text", "ui_type": "date-picker", "title": "Valuation Date",
        "key": "report.options.valuation_date", "format": {"type": "date"}})");
    show({ showing, valuation });
    struct Case
    {
        int row;
        QDate first;
    };
    for (const Case& c : { Case { 0, QDate(2026, 12, 31) }, Case { 1, QDate(1980, 1, 1) } }) {
        SCOPED_TRACE(c.row);
        auto* row = cell<TextFieldTableViewCell>(c.row);
        ASSERT_TRUE(row);
        uitest::click(row, QPointF(row->width() - 60, 26));
        testsupport::settle();
        auto* stack = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
        ASSERT_TRUE(stack);
        auto* picker = qobject_cast<DatePickerViewController*>(stack->topViewController());
        ASSERT_TRUE(picker);
        ASSERT_EQ(picker->dates.size(), 2);
        EXPECT_EQ(picker->dates.first().date(), c.first);
        EXPECT_EQ(picker->dates.last().date(), QDate(2027, 12, 31));
        // The day before the window's first is refused, its first day taken.
        const QDateTime first(c.first, QTime(0, 0));
        // The clock stands at 15:00 while the first day is given as midnight. It must still be
        // accepted, so days have to be compared and not moments.
        EXPECT_FALSE(picker->calendarCanSelectDate(nullptr, first.addDays(-1)));
        EXPECT_TRUE(picker->calendarCanSelectDate(nullptr, first));
        // Closes the calendar without a choice, so that the next row can present its own.
        picker->selectionHandler(std::nullopt, true);
        testsupport::settle();
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }
    // The held time is set on the clock class and not on this fixture, so it would carry over into
    // tests that run later.
    platform::Clock::reset();
}

TEST_F(ReportFormScreenTest, ATimeIsPickedOnTheTimeWheels)
{
    Element time = element(R"({"element_class": "text", "ui_type": "time-picker", "title": "Showing Time", "format": {"type": "time"}})");
    time.text = QStringLiteral("9:15 AM");
    show({ time }, platform::DeviceProfile::tablet());
    auto* row = cell<TextFieldTableViewCell>(0);
    ASSERT_TRUE(row);
    uitest::click(row, QPointF(row->width() - 60, 26));
    testsupport::settle();
    // The tablet pushes the picker.
    auto* picker = qobject_cast<TimePickerViewController*>(navigation->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->datePicker()->mode(), platform::DatePicker::Mode::time);
    // The wheels start at the time read from the row's text, "9:15 AM".
    EXPECT_EQ(picker->datePicker()->date().time(), QTime(9, 15));
    QDateTime chosen = picker->datePicker()->date();
    // Only the time of day is replaced; the date part stays as the picker had it. The stored text
    // has a twelve-hour clock without a leading zero, so 15:30 becomes "3:30 PM".
    chosen.setTime(QTime(15, 30));
    picker->datePicker()->setDate(chosen);
    picker->doneButtonTouched();
    testsupport::settle();
    EXPECT_EQ(at(0).text, "3:30 PM");
    EXPECT_TRUE(at(0).isValid());
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(cell<TextFieldTableViewCell>(0)->textField()->text(), "3:30 PM");
}

TEST_F(ReportFormScreenTest, SubSelectionsCountAndKeepToTheirLimit)
{
    Element area = element(subJson);
    // The shared definition does not ask for an answer, so the flag is set here to bring up the
    // row's required mark.
    area.isRequired = true;
    show({ area });
    auto* row = cell<SlideWithSelectionTableViewCell>(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(screen->layoutCountLabelText(at(0)), "(0/2)");
    EXPECT_EQ(row->countLabel->text(), "(0/2)");
    EXPECT_FALSE(row->requiredView()->isHiddenView());

    row->slideSelectionClosure(0);
    testsupport::settle();
    EXPECT_EQ(at(0).selectedIndex(), 0);
    row = cell<SlideWithSelectionTableViewCell>(0);
    EXPECT_EQ(row->fieldClosure(), (QStringList { "Same Building", "Same Block", "Same Area" }));
    // This closure both decides and stores: when it returns true the tick has already been written
    // and the count label has moved. Two ticks, at 0 and 2, fill the limit.
    EXPECT_TRUE(row->shouldSelectClosure(0, true));
    EXPECT_TRUE(row->shouldSelectClosure(2, true));
    EXPECT_EQ(row->countLabel->text(), "(2/2)");
    // One more than the limit stays off.
    EXPECT_FALSE(row->shouldSelectClosure(1, true));
    EXPECT_EQ(at(0).subSelectionCount(), 2);
    EXPECT_TRUE(row->isSelectClosure(2));
    EXPECT_FALSE(row->isSelectClosure(1));
    // Taking a tick away is allowed with the limit reached, and frees a place: the count goes from
    // 2 to 1.
    EXPECT_TRUE(row->shouldSelectClosure(0, false));
    EXPECT_EQ(row->countLabel->text(), "(1/2)");

    row->slideSelectionClosure(1);
    testsupport::settle();
    EXPECT_EQ(at(0).selectedIndex(), 1);
    // The remaining tick belonged to the first main option. Sub-selections do not carry over to
    // another one, where the same index would mean a different choice.
    EXPECT_EQ(at(0).subSelectionCount(), 0);
}

// With no main option chosen the slider stands on the first: the row offers that option's sub-options
// (an empty grid under a drawn choice could not be filled, as a tap on the chosen option lands on the
// slider's knob), and ticking one through the window chooses the option it belongs to.
TEST_F(ReportFormScreenTest, WithNoMainOptionChosenTheRowOffersTheSubOptionsOfTheOneShown)
{
    show({ element(subJson) });
    // The whole test depends on this starting point, so it stops here if the element comes with a
    // choice already made.
    ASSERT_FALSE(at(0).selectedIndex());
    auto* row = cell<SlideWithSelectionTableViewCell>(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->slideSelectionView->getSelectedIndex(), 0);
    EXPECT_EQ(row->fieldClosure(), (QStringList { "Same Building", "Same Block", "Same Area" }));
    // The row has to be as high as the grid it offers. A height worked out from the missing choice
    // would leave no room for the three sub-options.
    EXPECT_EQ(row->frame().height(),
        SlideWithSelectionCollectionViewCell::viewHeight(
            table()->frame().width(), { "Same Building", "Same Block", "Same Area" }));
    platform::CollectionView* grid = row->listingSelectionView->collectionView();
    ASSERT_EQ(grid->numberOfItems(0), 3);
    platform::CollectionViewCell* block = grid->cellForItem(platform::IndexPath(0, 1));
    ASSERT_TRUE(block);
    // A click on an item outside the visible part of the grid would not reach it, and the checks
    // after it would then fail for the wrong reason.
    ASSERT_TRUE(block->isVisible());
    uitest::click(block);
    testsupport::settle();
    // One tap makes two changes: the sub-option is ticked and the main option shown on the slider
    // becomes the stored choice.
    EXPECT_EQ(at(0).selectedIndex(), 0);
    EXPECT_EQ(at(0).selectedSubSelectionTitles(), QStringList { "Same Block" });
    row = cell<SlideWithSelectionTableViewCell>(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->countLabel->text(), "(1/2)");
    EXPECT_TRUE(row->isSelectClosure(1));
}

TEST_F(ReportFormScreenTest, ACellOfAnotherClassLeavesThePlainRow)
{
    // A registration fault: the boolean's identifier gives a plain cell.
    wrongCell = QStringLiteral("SegmentedControlTableViewCell");
    show({ element(R"({"element_class": "boolean", "title": "Map"})") });
    // The setup method gives null for a cell that is not of its class instead of using it as one;
    // the row then keeps a plain cell and the form stays up.
    EXPECT_EQ(screen->setupSegmentedControlCell(table(), platform::IndexPath(0, 0)), nullptr);
    EXPECT_EQ(kindOf(cell(0)), "plain");
}

} // namespace

