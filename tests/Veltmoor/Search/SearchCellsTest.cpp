// The search rows and chips that no screen shows yet, and the feature tile of the new-listing steps, driven
// through their own setters and actions. Writes gallery/search-cells.png beside the test executables.
#include "Veltmoor/Search/AskingPriceCell.h"
#include "Veltmoor/Search/FeatureSelectionCollectionViewCell.h"
#include "Veltmoor/Search/ListingStatusCollectionViewCell.h"
#include "Veltmoor/Search/ListingTypeCollectionViewCell.h"
#include "Veltmoor/Search/ListingsInContractTableViewCell.h"
#include "Veltmoor/Search/SearchBathroomSelectorTableViewCell.h"
#include "Veltmoor/Search/SearchBedroomSelectorTableViewCell.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchSimpleSelectionTableViewCell.h"
#include "Veltmoor/Search/SplitPriceCell.h"
#include "Veltmoor/Search/TypeOfHomeCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/User/UserTestEnvironment.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace MultiSelect = Constants::Colors::SearchTableViewController::MultiSelectButton;

// Each test runs signed out (the brand colour is the app's own) unless it signs someone in.
class SearchCells : public usertest::UserTestEnvironment
{
protected:
    // Builds a user from nested JSON, because the brand colour belongs to the brokerage and not to
    // the person, and hands it to the shared UserManager. From then on
    // UIConstants::BaseColors::First() answers with that colour, so a test has to read the brand
    // colour after this call and not before it.
    static void signInWithBrandColour(const QString& hex)
    {
        QJsonObject firm { { "id", 7 }, { "colors", QJsonObject { { "color0", hex } } } };
        QJsonObject raw { { "id", 1 }, { "email", "a@example.com" }, { "first_name", "A" }, { "brokerage", firm } };
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(std::make_shared<User>(raw));
    }
};

// Looks for the border by its tag among the direct children only, so a border that belongs to a
// view nested deeper does not count for this one.
bool hasBottomBorder(platform::View* view)
{
    for (auto* child : view->findChildren<platform::View*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->tag() == UIViewExtension::bottomBorderTag)
            return true;
    }
    return false;
}

// ---- Price summary

TEST_F(SearchCells, PriceSummaryShowsOpenBoundsAsAny)
{
    using Type = SplitPriceCell::CellType;
    // A fixed midnight keeps the expected text the same on any day the tests run. The open-house
    // case compares against Date::asString(end), and the last line of the test pins down what that
    // text is.
    const QDateTime end(QDate(2020, 1, 6), QTime(0, 0));
    struct Case
    {
        const char* name;
        Type type;
        // Fills one criterion of a fresh SearchModel, so whatever the cell shows for a case comes
        // from that criterion or from the model's defaults.
        std::function<void(SearchModel&)> fill;
        QString title;
        QString min;
        QString max;
    };
    // A monthly bound of 0 or 1,000,000 reads as ANY, while 500,000 is shortened to $500k. The
    // square-foot maximum of 2,500,000 lies beyond the picker's end and is still written, as
    // $2.5M. A price range that lacks its minimum shows ANY on both sides even with a maximum of
    // 5,000, whereas an open-house range with just an end date does show that date.
    const QList<Case> cases {
        { "monthlies at the picker's ends", Type::monthlies,
            [](SearchModel& m) { m.setMonthlies(VLRange<qint64>(0, 1'000'000)); }, "MONTHLIES", "ANY", "ANY" },
        { "monthlies from 2,000", Type::monthlies,
            [](SearchModel& m) { m.setMonthlies(VLRange<qint64>(2'000, 1'000'000)); }, "MONTHLIES", "$2,000", "ANY" },
        { "monthlies 2,500 to 500,000", Type::monthlies,
            [](SearchModel& m) { m.setMonthlies(VLRange<qint64>(2'500, 500'000)); }, "MONTHLIES", "$2,500", "$500k" },
        { "monthlies without a minimum", Type::monthlies,
            [](SearchModel& m) { m.setMonthlies(VLRange<qint64>(std::nullopt, 5'000)); }, "MONTHLIES", "ANY",
            "ANY" },
        { "open houses with an end date only", Type::openHouses,
            [&](SearchModel& m) { m.setOpenHouseRange(DateRange(std::nullopt, end)); }, "OPEN HOUSES", "ANY",
            Date::asString(end) },
        { "open houses without dates", Type::openHouses, [](SearchModel& m) { m.setOpenHouseRange(DateRange()); },
            "OPEN HOUSES", "ANY", "ANY" },
        { "price per square foot at the picker's ends", Type::askingPricePerSquareFoot,
            [](SearchModel& m) { m.setAskingPriceSqFt(VLRange<qint64>(0, 1'000'000)); }, "ASKING PRICE PER FT²",
            "ANY", "ANY" },
        { "price per square foot 800 to 2,500,000", Type::askingPricePerSquareFoot,
            [](SearchModel& m) { m.setAskingPriceSqFt(VLRange<qint64>(800, 2'500'000)); }, "ASKING PRICE PER FT²",
            "$800", "$2.5M" },
    };
    // One cell for every case, as a reused row would be: nothing of the previous criterion stays.
    SplitPriceCell cell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchModel model;
        c.fill(model);
        cell.setUpFor(c.type, model);
        // The title is read back through the label extension because FT² is set as superscripted
        // text. If the helper returns nothing, value_or turns that into an empty string, which
        // fails the comparison instead of ending the test with an exception.
        EXPECT_EQ(UILabelExtension::superscriptedText(cell.titleLabel).value_or(QString()), c.title);
        EXPECT_EQ(cell.minPriceLabel->text(), c.min);
        EXPECT_EQ(cell.maxPriceLabel->text(), c.max);
    }
    // The case above takes its expected text from the same formatter, so it would pass with any
    // format. This line fixes the format itself.
    EXPECT_EQ(Date::asString(end), QStringLiteral("Monday, Jan 6, 2020"));
}

// ---- Asking price

struct PriceReports : AskingPriceCellDelegate
{
    // Every callback goes to a list of its own, so a test can tell which reports came and how
    // many, but not how reports of different kinds were interleaved.
    void askingPriceCell(AskingPriceCell*, bool editing) override { began.append(editing); }
    void askingPriceCellDidSetMinimumPrice(AskingPriceCell*, std::optional<qint64> price) override
    {
        minimums.append(price);
    }
    void askingPriceCellDidSetMaximumPrice(AskingPriceCell*, std::optional<qint64> price) override
    {
        maximums.append(price);
    }
    void askingPriceCellShowsInvalidRange(AskingPriceCell*, bool shows) override { invalid.append(shows); }
    QList<bool> began;
    // An entry of std::nullopt means the cell reported that there is no bound, while an empty list
    // means it reported nothing at all.
    QList<std::optional<qint64>> minimums;
    QList<std::optional<qint64>> maximums;
    QList<bool> invalid;
};

TEST_F(SearchCells, AskingPriceFillsItsFieldsFromTheSearch)
{
    struct Case
    {
        std::optional<qint64> min;
        std::optional<qint64> max;
        QString minText;
        QString maxText;
    };
    // The ends 0 and 500,000,000 stand for no limit and leave a field empty, and so do values
    // beyond them such as -5 and 600,000,000. Anything between is written in full with grouping,
    // so 1,250,000 becomes $1,250,000 and not a short form as in the summary row.
    const QList<Case> cases {
        { 0, 500'000'000, "", "" },
        { 250'000, 500'000'000, "$250,000", "" },
        { 0, 1'250'000, "", "$1,250,000" },
        { std::nullopt, std::nullopt, "", "" },
        { -5, 600'000'000, "", "" },
    };
    // One cell serves the cases in turn, so a field must also be emptied: the third case has to
    // remove the $250,000 that the second one wrote.
    AskingPriceCell cell;
    for (const Case& c : cases) {
        SearchModel model;
        model.setAskingPriceRange(VLRange<qint64>(c.min, c.max));
        cell.configureFor(model);
        EXPECT_EQ(cell.minimumPriceField->text(), c.minText);
        EXPECT_EQ(cell.maximumPriceField->text(), c.maxText);
    }
}

TEST_F(SearchCells, AskingPriceWritesWhatIsTypedAsWholeDollars)
{
    struct Case
    {
        const char* name;
        QString before;
        // Location first, then length, counted in characters of the text before the edit, with the
        // dollar sign and the commas included. { 11, 1 } on $999,999,999 therefore covers the last
        // 9.
        platform::TextRange range;
        QString replacement;
        QString after;
    };
    // The limit counts characters, not digits: $999,999,999 is one sign, nine digits and two
    // commas, which makes twelve. Adding to $99,999,999, which has eleven, is still accepted. The
    // grouping is redone after an edit, so a 0 after $125 gives $1,250. The range { 40, 9 } on the
    // three characters of $12 is cut back to the end of the text, and the 3 is appended.
    const QList<Case> cases {
        { "first digit", "", { 0, 0 }, "1", "$1" },
        { "second digit", "$1", { 2, 0 }, "2", "$12" },
        { "fourth digit groups", "$125", { 4, 0 }, "0", "$1,250" },
        { "eleven characters take one more", "$99,999,999", { 11, 0 }, "9", "$999,999,999" },
        { "twelve characters take no more", "$999,999,999", { 12, 0 }, "9", "$999,999,999" },
        { "a full field still deletes", "$999,999,999", { 11, 1 }, "", "$99,999,999" },
        { "the last digit leaves no lone sign", "$5", { 1, 1 }, "", "" },
        { "letters into an empty field", "", { 0, 0 }, "abc", "" },
        { "letters after digits", "$12", { 3, 0 }, "x", "$12" },
        { "a paste too long to be an amount leaves the field as it was", "$12", { 3, 0 },
            "99999999999999999999999", "$12" },
        { "a range past the end is held to the text", "$12", { 40, 9 }, "3", "$123" },
    };
    AskingPriceCell cell;
    platform::TextField* field = cell.minimumPriceField;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting text is set directly and the delegate method is then called by hand, so a
        // case does not depend on focus or on key events.
        field->setText(c.before);
        // The cell always writes the field itself.
        EXPECT_FALSE(cell.textFieldShouldChangeCharacters(field, c.range, c.replacement));
        // Since the method has answered false, the text found here is what the cell wrote and not
        // an edit made by the field.
        EXPECT_EQ(field->text(), c.after);
    }
}

TEST_F(SearchCells, AskingPriceRefusesToLeaveAFieldWhileTheMinimumIsNotBelowTheMaximum)
{
    struct Case
    {
        QString min;
        QString max;
        bool allowed;
    };
    // Equal bounds are refused as well, because the minimum has to be strictly lower. An empty
    // field, or one holding just the dollar sign, counts as an open bound and can't conflict with
    // the other.
    const QList<Case> cases {
        { "$500,000", "$500,000", false },
        { "$600,000", "$500,000", false },
        { "$400,000", "$500,000", true },
        { "", "$500,000", true },
        { "$400,000", "", true },
        { "$", "$500,000", true },
    };
    // The answer must be the same with and without a delegate, since the delegate is told about
    // the refusal but does not decide it.
    for (const bool withDelegate : { true, false }) {
        SCOPED_TRACE(withDelegate ? "with a delegate" : "without a delegate");
        AskingPriceCell cell;
        PriceReports reports;
        if (withDelegate)
            cell.delegate = &reports;
        int refusals = 0;
        for (const Case& c : cases) {
            cell.minimumPriceField->setText(c.min);
            cell.maximumPriceField->setText(c.max);
            // Both fields are asked, because the user may be leaving either one when the pair is
            // in conflict.
            for (platform::TextField* field : { cell.minimumPriceField.data(), cell.maximumPriceField.data() }) {
                EXPECT_EQ(cell.textFieldShouldEndEditing(field), c.allowed) << qPrintable(c.min + " " + c.max);
                // Two of the six cases are refused and both fields are asked in each, so the count
                // ends at four.
                refusals += c.allowed ? 0 : 1;
            }
        }
        // The parentheses pick the constructor that takes a size and a value, giving four entries
        // of true. Full equality also shows that the allowed cases reported nothing, not even
        // false.
        EXPECT_EQ(reports.invalid, withDelegate ? QList<bool>(refusals, true) : QList<bool>());
    }
}

// Calls the begin and end callbacks in the order in which editing would bring them, and checks
// that a price is reported when a field ends and goes to the list that belongs to that field.
TEST_F(SearchCells, AskingPriceReportsEachFieldWhenItEnds)
{
    AskingPriceCell cell;
    PriceReports reports;
    cell.delegate = &reports;
    cell.textFieldDidBeginEditing(cell.minimumPriceField);
    cell.minimumPriceField->setText(QStringLiteral("$250,000"));
    cell.textFieldDidEndEditing(cell.minimumPriceField, platform::TextFieldDelegate::EndReason::committed);
    cell.maximumPriceField->setText(QString());
    cell.textFieldDidEndEditing(cell.maximumPriceField, platform::TextFieldDelegate::EndReason::committed);
    // Two fields have ended by now, yet the list still holds the single true from the beginning:
    // the end of editing is not reported through this callback.
    EXPECT_EQ(reports.began, QList<bool> { true });
    EXPECT_EQ(reports.minimums, (QList<std::optional<qint64>> { 250'000 }));
    // An emptied field is reported as no maximum and not as 0, so the receiver can tell a removed
    // bound from a price.
    EXPECT_EQ(reports.maximums, (QList<std::optional<qint64>> { std::nullopt }));

    // A field of another cell is not one of these two.
    platform::TextField stranger;
    // The text is a valid amount, so a cell that took this field for one of its own would add a
    // report and raise the sum checked below from 2 to 3.
    stranger.setText(QStringLiteral("$1"));
    cell.textFieldDidEndEditing(&stranger, platform::TextFieldDelegate::EndReason::committed);
    EXPECT_EQ(reports.minimums.size() + reports.maximums.size(), 2);
    EXPECT_TRUE(cell.textFieldShouldReturn(cell.minimumPriceField));
}

// ---- Selector rows

platform::Button* buttonTagged(SearchSelectorTableViewCell& cell, int tag)
{
    // std::as_const keeps the range loop from detaching the shared Qt list, which would copy it.
    // Null entries are passed over.
    for (platform::Button* button : std::as_const(cell.buttons)) {
        if (button && button->tag() == tag)
            return button;
    }
    // No button carries the tag. The tests that tap or change a button assert on the pointer
    // first, so a missing button ends the test instead of crashing it.
    return nullptr;
}

// Takes selectedIndeces as the truth and checks that colours, identifier and visibility agree with
// it. It can't tell whether the right buttons are selected, so callers compare the selection
// separately.
void expectLooks(SearchSelectorTableViewCell& cell)
{
    for (platform::Button* button : std::as_const(cell.buttons)) {
        const bool selected = cell.selectedIndeces.contains(button->tag());
        SCOPED_TRACE(button->tag());
        EXPECT_EQ(button->titleColor(platform::ControlState::normal),
            selected ? MultiSelect::selectedTextColor() : MultiSelect::deselectedTextColor());
        EXPECT_EQ(button->backgroundColor(),
            selected ? MultiSelect::selectedBackgroundColor() : MultiSelect::deselectedBackgroundColor());
        // Both directions count: a selected button must carry the suffix, and a deselected one
        // must have lost it again.
        EXPECT_EQ(button->accessibilityIdentifier().endsWith(QStringLiteral("-selected")), selected);
        EXPECT_FALSE(button->isHiddenView());
    }
}

TEST_F(SearchCells, SelectorRowsKeepAnyAlone)
{
    // The tag of the button that excludes the others. Tags 0 to 5 can be combined freely.
    constexpr int any = 6;
    struct Case
    {
        const char* name;
        QList<int> taps;
        // A std::vector: Qt 6.4 compares two empty lists of ints with memcmp on a null pointer when only
        // one of them holds storage, and a row's list emptied by its taps keeps its storage.
        std::vector<int> selected;
    };
    // In the first case the selection goes from 2 to 2, 4 and then to 4. The list keeps the order
    // of the taps, so 5, 0, 3 is not sorted. Any differs from the other buttons in that a second
    // tap does not take it off.
    const QList<Case> cases {
        { "a second tap deselects", { 2, 4, 2 }, { 4 } },
        { "several together, in the order chosen", { 5, 0, 3 }, { 5, 0, 3 } },
        { "any clears the others", { 1, any }, { any } },
        { "any tapped twice stays on", { any, any }, { any } },
        { "another button replaces any", { any, 3 }, { 3 } },
        { "the last one off leaves nothing", { 1, 1 }, {} },
    };
    // Held through the base class, so bedrooms and bathrooms go through the same cases and must
    // follow the same rules.
    std::vector<std::unique_ptr<SearchSelectorTableViewCell>> rows;
    rows.push_back(std::make_unique<SearchBedroomSelectorTableViewCell>());
    rows.push_back(std::make_unique<SearchBathroomSelectorTableViewCell>());
    for (auto& row : rows) {
        ASSERT_EQ(row->buttons.size(), 7);
        EXPECT_TRUE(row->selectedIndeces.isEmpty());
        expectLooks(*row);
        EXPECT_EQ(row->getContainerView(), row->backgroundFill.data());
        EXPECT_EQ(row->viewSource, row.get());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (int tag : c.taps) {
                platform::Button* button = buttonTagged(*row, tag);
                ASSERT_TRUE(button);
                // Goes through the button's own action, so the wiring from button to row is
                // covered as well as the selection logic.
                button->sendActions(platform::ControlEvent::touchUpInside);
            }
            EXPECT_EQ(std::vector<int>(row->selectedIndeces.cbegin(), row->selectedIndeces.cend()), c.selected);
            expectLooks(*row);
            // A reused row starts over.
            static_cast<platform::TableViewCell&>(*row).prepareForReuse();
            // The next case runs on the same row and relies on this: a 4 left over from the first
            // case would show up in the result of the second.
            EXPECT_TRUE(row->selectedIndeces.isEmpty());
            expectLooks(*row);
        }
    }
    auto bathrooms = std::make_unique<SearchBathroomSelectorTableViewCell>();
    ASSERT_TRUE(bathrooms->oneAndHalfButton);
    // The tag has to equal the raw value in SearchModel, since the row keeps tags in
    // selectedIndeces. Renumbering one without the other would make a tap stand for a different
    // number of bathrooms.
    EXPECT_EQ(bathrooms->oneAndHalfButton->tag(), SearchModel::BathroomsValues(SearchModel::BathroomsValues::oneAndHalf).rawValue());
}

TEST_F(SearchCells, SelectorButtonsTakeTheirLookFromTheirOwnSizeAndName)
{
    SearchBedroomSelectorTableViewCell row;
    platform::Button* two = buttonTagged(row, 2);
    ASSERT_TRUE(two);
    // The frame comes before saveSelection because the corner radius is worked out from the
    // button's size at that moment: half of 32 gives 16, and later half of 40 gives 20.
    two->setFrame(QRectF(0, 0, 32, 32));
    two->setAccessibilityIdentifier(QStringLiteral("Bedrooms 2"));
    row.saveSelection(two);
    EXPECT_EQ(two->cornerRadius(), 16);
    EXPECT_EQ(two->accessibilityIdentifier(), QStringLiteral("Bedrooms 2-selected"));
    two->setFrame(QRectF(0, 0, 40, 40));
    // The second call on the same button deselects it, which must compute the radius anew and
    // strip the suffix that the first call added.
    row.saveSelection(two);
    EXPECT_EQ(two->cornerRadius(), 20);
    EXPECT_EQ(two->accessibilityIdentifier(), QStringLiteral("Bedrooms 2"));
    // A button without a name keeps none.
    platform::Button* three = buttonTagged(row, 3);
    three->setAccessibilityIdentifier(QString());
    // With an empty identifier the suffix is left out too, otherwise the button would end up being
    // called just -selected.
    row.saveSelection(three);
    EXPECT_TRUE(three->accessibilityIdentifier().isEmpty());
    // The looks alone never touch the selection.
    row.pDeselectButton(three);
    // Button 2 was switched on and off again above, so 3 is what remains, although pDeselectButton
    // has just given it the deselected look.
    EXPECT_EQ(row.selectedIndeces, QList<int> { 3 });
}

// ---- Simple selection row

TEST_F(SearchCells, SimpleSelectionRowOffersItsOutletsAndDefaultConstraints)
{
    SearchSimpleSelectionTableViewCell row;
    ASSERT_TRUE(row.cellImageView && row.cellTitleLabel && row.cellSubtitleLabel);
    ASSERT_TRUE(row.cellTitleLabelLeadingConstraint && row.cellImageViewWidthConstraint);
    EXPECT_EQ(row.cellTitleLabelLeadingConstraint->constant(), 14);
    EXPECT_EQ(row.cellImageViewWidthConstraint->constant(), 26);
    row.setFrame(QRectF(0, 0, 375, 60));
    // With both constants at zero the title starts at the image's left edge, so an owner can drop
    // the picture by changing these two constants. Frames follow the constraints only after a
    // layout pass, hence layoutIfNeeded before they are compared.
    row.cellImageViewWidthConstraint->setConstant(0);
    row.cellTitleLabelLeadingConstraint->setConstant(0);
    row.layoutIfNeeded();
    EXPECT_EQ(row.cellTitleLabel->frame().left(), row.cellImageView->frame().left());
}

// ---- Listing status chip

struct StatusReports : ListingStatusCollectionViewCellDelegate
{
    void didSelectListingStatus(VisibleListingStatus status, bool selected) override
    {
        // The status is kept as its text, which lets the whole list be compared with plain string
        // pairs.
        calls.append({ status.toString(), selected });
    }
    QList<std::pair<QString, bool>> calls;
};

TEST_F(SearchCells, ListingStatusChipTogglesAndReports)
{
    ListingStatusCollectionViewCell chip;
    StatusReports reports;
    chip.delegate = &reports;
    // No status yet: taps do nothing.
    chip.cellTapped(nullptr);
    EXPECT_FALSE(chip.isSelected());
    EXPECT_TRUE(reports.calls.isEmpty());

    // Setting the appearance selects the chip without reporting it: the list compared further down
    // holds the two taps and nothing for this call.
    chip.setUpAppearance(VisibleListingStatus::inContract, true);
    EXPECT_EQ(chip.statusLabel->text(), QStringLiteral("IN CONTRACT"));
    // The identifiers keep the spelling of the status itself, while the visible label is in
    // capitals. The selected suffix goes on the label's identifier, so the underline's name needs
    // no change when the chip turns.
    EXPECT_EQ(chip.underline->accessibilityIdentifier(), QStringLiteral("In Contract-Underline"));
    EXPECT_EQ(chip.statusLabel->accessibilityIdentifier(), QStringLiteral("In Contract-SELECTED"));
    EXPECT_EQ(chip.statusLabel->textColor(), MultiSelect::selectedTextColor());
    EXPECT_EQ(chip.underline->backgroundColor(), MultiSelect::selectedBackgroundColor());

    chip.cellTapped(nullptr);
    EXPECT_FALSE(chip.isSelected());
    EXPECT_EQ(chip.statusLabel->accessibilityIdentifier(), QStringLiteral("In Contract"));
    EXPECT_EQ(chip.statusLabel->textColor(), MultiSelect::deselectedTextColor());
    EXPECT_EQ(chip.underline->backgroundColor(), MultiSelect::deselectedBackgroundColor());
    chip.cellTapped(nullptr);
    EXPECT_TRUE(chip.isSelected());
    EXPECT_EQ(reports.calls,
        (QList<std::pair<QString, bool>> { { "In Contract", false }, { "In Contract", true } }));

    // Without a delegate the chip still turns.
    chip.delegate = nullptr;
    // The same chip takes another status, and both text and selection are replaced: it was
    // selected as In Contract and starts deselected here.
    chip.setUpAppearance(VisibleListingStatus::soldOrRented, false);
    EXPECT_EQ(chip.statusLabel->text(), QStringLiteral("SOLD/RENTED"));
    chip.cellTapped(nullptr);
    EXPECT_TRUE(chip.isSelected());
    EXPECT_EQ(chip.statusLabel->accessibilityIdentifier(), QStringLiteral("Sold/Rented-SELECTED"));
}

// ---- In-contract row

TEST_F(SearchCells, InContractBoxesBehaveAsARadioPairInTheBrandColour)
{
    const QColor clear = Constants::Colors::alabasterColor();
    for (const bool branded : { false, true }) {
        SCOPED_TRACE(branded ? "brokerage colour" : "app colour");
        if (branded)
            signInWithBrandColour(QStringLiteral("#123456"));
        // Read after the sign-in and before the row is made, so the expected colour and the row's
        // colour come from the same user.
        const QColor brand = UIConstants::BaseColors::First();
        // Guards the test itself: the sign-in must have changed the colour in the second round,
        // and the app's own colour must differ from it in the first.
        EXPECT_EQ(brand == QColor(QStringLiteral("#123456")), branded);

        ListingsInContractTableViewCell row;
        EXPECT_FALSE(row.excludeButton->isSelected());
        EXPECT_FALSE(row.includeButton->isSelected());
        EXPECT_FALSE(row.excludeButton->image(platform::ControlState::normal).isNull());
        EXPECT_FALSE(row.excludeButton->image(platform::ControlState::selected).isNull());
        // The taps go exclude, include, exclude, exclude. The last one hits a box that is already
        // chosen and must leave it on, which is where a radio pair differs from a checkbox.
        for (platform::Button* tapped : { row.excludeButton.data(), row.includeButton.data(), row.excludeButton.data(),
                 row.excludeButton.data() })
            tapped->sendActions(platform::ControlEvent::touchUpInside);
        EXPECT_TRUE(row.excludeButton->isSelected());
        EXPECT_EQ(row.excludeButton->tintColor(), brand);
        EXPECT_FALSE(row.includeButton->isSelected());
        EXPECT_EQ(row.includeButton->tintColor(), clear);
        row.includeButton->sendActions(platform::ControlEvent::touchUpInside);
        EXPECT_FALSE(row.excludeButton->isSelected());
        EXPECT_TRUE(row.includeButton->isSelected());
        EXPECT_EQ(row.includeButton->tintColor(), brand);
    }
}

// ---- Listing type chip

struct TypeReports : ListingTypeCollectionViewCellDelegate
{
    // The callback carries no selected flag, unlike that of the status chip, because a tap on this
    // chip can choose it but not release it.
    void listingTypeCell(ListingTypeCollectionViewCell*, ListingTypeClass type) override { calls.append(type); }
    QList<ListingTypeClass> calls;
};

TEST_F(SearchCells, ListingTypeChipIsChosenByATapAndUnchosenOnlyByItsOwner)
{
    const QColor brand = UIConstants::BaseColors::First();
    ListingTypeCollectionViewCell chip;
    TypeReports reports;
    chip.delegate = &reports;
    chip.cellTapped(nullptr);
    EXPECT_FALSE(chip.isSelected());
    EXPECT_TRUE(reports.calls.isEmpty());

    chip.setUpAppearance(ListingTypeClass::rentals, false);
    EXPECT_EQ(chip.typeLabel->text(), QStringLiteral("RENTALS"));
    EXPECT_EQ(chip.typeLabel->accessibilityIdentifier(), QStringLiteral("Rentals"));
    EXPECT_EQ(chip.typeLabel->textColor(), Constants::Colors::gray96());
    EXPECT_EQ(chip.typeLabel->font(), Constants::Fonts::deselectedButtonFont());
    // An unchosen chip has a fully transparent background. The chosen one below is tinted with a
    // tenth of the brand colour's opacity.
    EXPECT_EQ(chip.backgroundColor().alpha(), 0);

    chip.cellTapped(nullptr);
    EXPECT_TRUE(chip.isSelected());
    EXPECT_EQ(chip.typeLabel->accessibilityIdentifier(), QStringLiteral("Rentals-selected"));
    EXPECT_EQ(chip.typeLabel->textColor(), brand);
    EXPECT_EQ(reports.calls, QList<ListingTypeClass> { ListingTypeClass::rentals });
    // A tap on the chosen chip changes nothing.
    chip.cellTapped(nullptr);
    EXPECT_TRUE(chip.isSelected());
    EXPECT_EQ(reports.calls.size(), 1);

    chip.setUpAppearance(ListingTypeClass::sales, true);
    EXPECT_EQ(chip.typeLabel->text(), QStringLiteral("SALES"));
    EXPECT_EQ(chip.typeLabel->accessibilityIdentifier(), QStringLiteral("Sales-selected"));
    EXPECT_EQ(chip.typeLabel->font(), Constants::Fonts::selectedButtonFont());
    // QColor compares the alpha as well, so the expected colour needs the same opacity and not
    // just the same hue.
    QColor tinted = brand;
    tinted.setAlphaF(0.1f);
    EXPECT_EQ(chip.backgroundColor(), tinted);
    // This is the owner's way to release the chip, for example when another one has been chosen,
    // since a tap does not do it.
    chip.updateForDeselected();
    EXPECT_FALSE(chip.isSelected());
}

// ---- Type of home

TEST_F(SearchCells, TypeOfHomeButtonsToggleOnTheirOwn)
{
    const QColor brand = UIConstants::BaseColors::First();
    TypeOfHomeCell row;
    // Ties each button to the label it colours, so the loops below can check both together.
    const QList<std::pair<platform::Button*, platform::Label*>> pairs { { row.coopButton, row.coopButonTitleLabel },
        { row.condopButton, row.condopButtonTitleLabel }, { row.townhouseButton, row.townhouseButtonTitleLabel } };
    // The earlier buttons stay on while the next one is touched, so several types of home can be
    // chosen at once.
    for (const auto& [button, label] : pairs) {
        button->sendActions(platform::ControlEvent::touchUpInside);
        EXPECT_TRUE(button->isSelected());
        EXPECT_EQ(label->textColor(), brand);
        EXPECT_TRUE(hasBottomBorder(button));
    }
    // A second touch takes one back without touching the others.
    row.condopButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_FALSE(row.condopButton->isSelected());
    EXPECT_EQ(row.condopButtonTitleLabel->textColor(), QColor(Qt::black));
    EXPECT_FALSE(hasBottomBorder(row.condopButton));
    EXPECT_TRUE(row.coopButton->isSelected());

    // A button that is not one of the three colours no label.
    platform::Button stranger;
    // An unknown button must be ignored: both labels checked here belong to selected buttons, and
    // a false applied to them would turn them black.
    row.colorAssociatedLabelOfButton(&stranger, false);
    EXPECT_EQ(row.coopButonTitleLabel->textColor(), brand);
    EXPECT_EQ(row.townhouseButtonTitleLabel->textColor(), brand);

    row.selectButton(row.condopButton);
    EXPECT_TRUE(row.condopButton->isSelected());
    // By now the three buttons are on again, since condop has just been reselected, so the reset
    // has something to undo for each of them.
    row.resetButtons();
    for (const auto& [button, label] : pairs) {
        EXPECT_FALSE(button->isSelected());
        EXPECT_EQ(label->textColor(), QColor(Qt::black));
        EXPECT_FALSE(hasBottomBorder(button));
    }
}

// ---- Feature tile

TEST_F(SearchCells, FeatureStateReadsOnlyATrueFlagAsSelected)
{
    using State = FeatureSelectionCollectionViewCell::State;
    // A missing flag counts as not selected, the same as an explicit false, so callers can pass an
    // optional value on without checking it.
    const QList<std::pair<std::optional<bool>, State::Value>> cases {
        { std::nullopt, State::unselected }, { false, State::unselected }, { true, State::selected } };
    for (const auto& [flag, expected] : cases)
        EXPECT_EQ(State::Value(State(flag)), expected);
    State state = State::selected;
    EXPECT_EQ(state.color(), UIConstants::BaseColors::First());
    // Changes the state in place, and the colour follows from the new value.
    state.toggle();
    EXPECT_EQ(State::Value(state), State::unselected);
    EXPECT_EQ(state.color(), Constants::Colors::amenityIgnore());
}

TEST_F(SearchCells, FeatureTileDrawsItsFeatureInTheColourOfItsState)
{
    using State = FeatureSelectionCollectionViewCell::State;
    const QColor brand = UIConstants::BaseColors::First();
    const QColor black = Constants::Colors::amenityIgnore();
    FeatureSelectionCollectionViewCell tile;
    EXPECT_EQ(State::Value(tile.state()), State::unselected);

    tile.configureForFeature(EntityFeature::BikeStorage, State::selected);
    EXPECT_EQ(tile.titleLabel->text(), QStringLiteral("BIKE STORAGE"));
    EXPECT_FALSE(tile.icon->image().isNull());
    EXPECT_EQ(tile.icon->tintColor(), brand);
    EXPECT_EQ(tile.titleLabel->textColor(), brand);
    EXPECT_EQ(tile.selectionBar->backgroundColor(), brand);

    // The tile still shows the selected look of the previous feature, so this also checks that
    // configuring clears the brand colour and the bar.
    tile.configureForFeature(EntityFeature::Gym, State::unselected);
    EXPECT_EQ(tile.titleLabel->text(), QStringLiteral("GYM"));
    EXPECT_EQ(tile.icon->tintColor(), black);
    EXPECT_EQ(tile.titleLabel->textColor(), black);
    EXPECT_EQ(tile.selectionBar->backgroundColor().alpha(), 0);

    // Two toggles bring the first look back.
    tile.toggle();
    // The new colours are applied through an animation. Flushing the clock brings it to its end,
    // so the checks read the final colours.
    platform::AnimationClock::flush();
    EXPECT_EQ(State::Value(tile.state()), State::selected);
    EXPECT_EQ(tile.icon->tintColor(), brand);
    EXPECT_EQ(tile.titleLabel->textColor(), brand);
    EXPECT_EQ(tile.selectionBar->backgroundColor(), brand);
    tile.toggle();
    platform::AnimationClock::flush();
    EXPECT_EQ(State::Value(tile.state()), State::unselected);
    EXPECT_EQ(tile.icon->tintColor(), black);
    EXPECT_EQ(tile.selectionBar->backgroundColor().alpha(), 0);

    // The state alone recolours the bar only; no feature leaves the last one drawn.
    tile.setState(State::selected);
    EXPECT_EQ(tile.selectionBar->backgroundColor(), brand);
    EXPECT_EQ(tile.titleLabel->textColor(), black);
    tile.setFeature(std::nullopt);
    EXPECT_EQ(tile.titleLabel->text(), QStringLiteral("GYM"));

    // Every feature has its picture.
    for (const EntityFeature& feature : EntityFeature::allCases())
        EXPECT_FALSE(EntityFeature::Image(feature).isNull()) << qPrintable(feature.rawValue());
}

// ---- Gallery

TEST_F(SearchCells, GalleryOfTheCells)
{
    const double width = 375;
    // The rows are placed 4 pixels apart and end at 48, 104, 238, 286, 334, 394 and 514, which
    // leaves 126 of the 640 pixels free. Whatever is drawn beyond the sheet is clipped without an
    // error, so more rows may need a taller one.
    QImage sheet(QSize(int(width), 640), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so without this the gaps between the rows would
    // show random pixels.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    double y = 0;
    // Gives the view its size, lays it out, lets pending work settle and then draws a snapshot at
    // the current height. The order matters: a grab made earlier could catch the view before its
    // layout is finished.
    const auto place = [&](platform::View& view, double height) {
        view.setFrame(QRectF(0, 0, width, height));
        view.layoutIfNeeded();
        for (int i = 0; i < 3; ++i)
            testsupport::settle();
        painter.drawImage(QPointF(0, y), view.grab().toImage());
        y += height + 4;
    };

    SearchModel model;
    model.setMonthlies(VLRange<qint64>(2'000, 1'000'000));
    SplitPriceCell summary;
    summary.setUpFor(SplitPriceCell::CellType::monthlies, model);
    place(summary, 44);

    model.setAskingPriceRange(VLRange<qint64>(250'000, 1'250'000));
    AskingPriceCell price;
    price.configureFor(model);
    place(price, 52);

    SearchBedroomSelectorTableViewCell bedrooms;
    bedrooms.set(QStringLiteral("BEDROOMS"));
    bedrooms.setTitleLayout(TitleLayout::topLeftFullBottomWidth);
    // The frame and the layout come before the selections because saveSelection takes the corner
    // radius from the button's current size. The later layout in place would not correct a radius
    // computed too early.
    bedrooms.setFrame(QRectF(0, 0, width, 130));
    bedrooms.layoutIfNeeded();
    bedrooms.saveSelection(buttonTagged(bedrooms, 2));
    bedrooms.saveSelection(buttonTagged(bedrooms, 3));
    place(bedrooms, 130);

    ListingsInContractTableViewCell contract;
    contract.includeButton->sendActions(platform::ControlEvent::touchUpInside);
    place(contract, 44);

    TypeOfHomeCell home;
    home.selectButton(home.coopButton);
    place(home, 44);

    platform::View chips;
    chips.setBackgroundColor(Qt::white);
    // The container is the parent and deletes its chips when it goes out of scope, so they need no
    // delete of their own.
    auto* status = new ListingStatusCollectionViewCell(&chips);
    status->setUpAppearance(VisibleListingStatus::inContract, false);
    status->setFrame(QRectF(10, 10, 110, 36));
    auto* type = new ListingTypeCollectionViewCell(&chips);
    type->setUpAppearance(ListingTypeClass::sales, true);
    type->setFrame(QRectF(130, 10, 100, 36));
    place(chips, 56);

    platform::View tiles;
    tiles.setBackgroundColor(Qt::white);
    // The tiles start at 10, 130 and 250 and are 110 wide, so the last one ends at 360, inside the
    // width of 375.
    double x = 10;
    for (const auto& [feature, on] : QList<std::pair<EntityFeature, bool>> {
             { EntityFeature::Doorman, true }, { EntityFeature::Gym, false }, { EntityFeature::BikeStorage, true } }) {
        auto* tile = new FeatureSelectionCollectionViewCell(&tiles);
        tile->configureForFeature(feature, on ? FeatureSelectionCollectionViewCell::State::selected
                                              : FeatureSelectionCollectionViewCell::State::unselected);
        tile->setFrame(QRectF(x, 8, 110, 100));
        x += 120;
    }
    place(tiles, 116);
    // The painter has to let go of the image before it is saved.
    painter.end();

    const QString folder = testsupport::galleryFolder();
    // The file name is appended directly, so the folder's text has to end with a separator.
    // QImage::save returns false when it can't write, which makes a missing folder fail the test.
    ASSERT_TRUE(sheet.save(folder + QStringLiteral("search-cells.png")));
}

} // namespace
