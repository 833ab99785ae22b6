// How each row of the form is dressed when the table hands it out: title, layout, expanded state,
// delegate and the working search's values.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Search/BrokerageVisibilityCell.h"
#include "Veltmoor/Search/RangeSliderCell.h"
#include "Veltmoor/Search/VLRangeSlider.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/StringNumbers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

using K = SearchFormTableViewRowKeys;
using Limits = SearchModel::SearchConstants;

// What stays fixed about a min/max row whatever the search holds: decorateMinMax looks it up by
// row key and hands title, accID and range to setupMinMaxCell. The title may be in mixed case, as
// it is upper-cased there. An empty range means the row has no numeric bounds.
struct MinMaxRow
{
    InputType input;
    QString title;
    QString accID;
    std::optional<QList<double>> range;
};

// Returns nothing for a row key that is not a min/max row, and decorateMinMax stops on that. A new
// min/max row needs a case here, one in the switch of decorateMinMax that shows its values, and
// one in formatted unless its text is to stay as typed.
std::optional<MinMaxRow> minMaxRow(K row)
{
    switch (row) {
    case K::kAskingPriceRow:
        return MinMaxRow { InputType::currency, "PRICE", "Asking Price",
            QList<double> { double(Limits::priceMin), double(Limits::priceMax) } };
    case K::kNumberOfRoomsRow:
        // The bounds lie a tenth inside the room limits at both ends, so the limits themselves
        // fall outside the range: limits of 2 and 10 would give 2.1 to 9.9.
        return MinMaxRow { InputType::double_, "TOTAL ROOMS", "TOTAL ROOMS",
            QList<double> { Limits::roomsMin + 0.1, Limits::roomsMax - 0.1 } };
    case K::kSqFeetRangeRow:
        return MinMaxRow { InputType::number, "SQUARE FEET", "SQUARE FEET",
            QList<double> { Limits::sqftMin, Limits::sqftMax } };
    case K::kAskingPriceSqFeetRatioRow:
        return MinMaxRow { InputType::currency, "PRICE / SQ FT", "Asking Price Per FT\u00B2",
            QList<double> { double(Limits::pricePerSFMin), double(Limits::pricePerSFMax) } };
    case K::kMonthliesRow:
        return MinMaxRow { InputType::currency, "MONTHLIES", "Monthlies",
            QList<double> { double(Limits::monthliesMin), double(Limits::monthliesMax) } };
    case K::kPercentFinancing:
        return MinMaxRow { InputType::percent, "% FINANCING", "% Financing",
            QList<double> { double(Limits::financingMin), double(Limits::financingMax) } };
    // Both ends of the yearBuilt limit are dereferenced without a check, so the constant must have
    // its min and its max set. The floor number below relies on the same.
    case K::kYearBuilt:
        return MinMaxRow { InputType::year, "Year Built", "Year Built",
            QList<double> { double(*Limits::yearBuilt.min), double(*Limits::yearBuilt.max) } };
    case K::kFloorNumber:
        return MinMaxRow { InputType::number, "Floor Number", "Floor Number",
            QList<double> { double(*Limits::floorNumber.min), double(*Limits::floorNumber.max) } };
    // Dates have no numeric bounds: variants turns the missing range into an empty list for the
    // view.
    case K::kOpenHousesRow:
        return MinMaxRow { InputType::date, "OPEN HOUSES", "Open Houses", std::nullopt };
    default:
        return std::nullopt;
    }
}

// The text an entered keystroke leaves in a field, as the row writes numbers.
std::optional<QString> formatted(K row, const QString& text)
{
    // The result goes to updateTextField as the field's new text, and it may be empty. The cases
    // must cover the same rows as minMaxRow, or a row's typed text gets through unformatted.
    switch (row) {
    case K::kAskingPriceRow:
    case K::kAskingPriceSqFeetRatioRow:
    case K::kMonthliesRow:
        return StringExtension::currencyString(text);
    case K::kPercentFinancing:
        return StringExtension::percentString(text);
    case K::kSqFeetRangeRow:
    case K::kFloorNumber:
        return StringExtension::numberString(text, 0, 0);
    // A year is left as typed, not put through numberString like the other whole numbers: "1987"
    // stays "1987". A cleared field becomes no value rather than an empty string.
    case K::kYearBuilt:
        return text.isEmpty() ? std::nullopt : std::optional(text);
    // The rooms row ends here and keeps its text as typed. The open-houses row does not reach this
    // function, because decorateMinMax gives it no text closure.
    default:
        return text;
    }
}

// Order is kept, so the lower bound stays first. A missing range gives an empty list, not a list
// of two invalid values.
QVariantList variants(const std::optional<QList<double>>& range)
{
    QVariantList list;
    if (range) {
        for (double v : *range)
            list.append(v);
    }
    return list;
}

} // namespace

void SearchTableViewController::decorateResetFilter(BaseSearchTableViewCell* cell)
{
    if (!cell)
        return;
    cell->set(QStringLiteral("    Reset Filters"));
    cell->setTitleLayout(TitleLayout::centerTitle, false);
    cell->titleLabel()->setTextColor(Constants::Colors::searchTableViewControllerSelectedColor());
    UILabelExtension::addImage(cell->titleLabel(), QStringLiteral("refresh14"), false);
    // The identifier leaves out the spaces that the visible title starts with, so a lookup by
    // identifier must use the bare words.
    cell->setAccessibilityIdentifier(QStringLiteral("Reset Filters"));
    cell->setBackgroundColor(Qt::transparent);
}

// Two separate flags are at work: isCellLocationExpanded opens or closes the row itself, while
// locationSearchTableViewCellIsExpanded goes to the tag containers inside it. Setting one does not
// change the other here.
void SearchTableViewController::decorateLocationSearch(LocationSearchTableViewCell* cell)
{
    if (!cell)
        return;
    cell->set(QStringLiteral("LOCATION"));
    cell->setTitleLayout(TitleLayout::topLeft, true);
    cell->setCellExpanded(m_viewModel.isCellLocationExpanded);
    cell->delegate = this;
    cell->reloadTagContainers(m_viewModel.locationSearchTableViewCellIsExpanded);
}

// Delegate, selected codes and listing type are all in place before the chips reload at the end.
// Reloading earlier could draw the chips from what a reused row still held.
void SearchTableViewController::decoratePropertyType(PropertyTypeTableViewCell* cell)
{
    if (!cell)
        return;
    cell->delegate = this;
    cell->selectedPropertyTypeCodes = m_viewModel.selectedPropertyTypes();
    cell->setCurrentListingType(m_viewModel.selectedListingType());
    cell->set(QStringLiteral("PROPERTY TYPE"));
    cell->setTitleLayout(TitleLayout::topLeft, true);
    cell->setCellExpanded(m_viewModel.isCellPropertyTypeExpanded);
    cell->chipsView()->reloadData();
}

// As with the location row, there are two flags: amenityTableViewCellIsExpanded goes to
// setExpanded and isCellFeaturesAndAmenitiesExpanded to setCellExpanded. They must not be swapped.
void SearchTableViewController::decorateAmenity(AmenityTableViewCell* cell)
{
    if (!cell)
        return;
    cell->delegate = this;
    cell->setExpanded(m_viewModel.amenityTableViewCellIsExpanded);
    cell->set(QStringLiteral("FEATURES & AMENITIES"));
    cell->setTitleLayout(TitleLayout::topLeftFullBottomWidth, true);
    cell->setCellExpanded(m_viewModel.isCellFeaturesAndAmenitiesExpanded);
}

// The title depends on the expanded flag, so a row that opens or closes has to be decorated again
// for its title to follow. The reload comes last, once the delegate that answers for statuses and
// activity types is set.
void SearchTableViewController::decorateListing(ListingStatusTableViewCell* cell)
{
    if (!cell)
        return;
    const bool expanded = m_viewModel.isCellListingStatusExpanded;
    cell->delegate = this;
    cell->set(expanded ? QStringLiteral("CURRENT STATUS") : QStringLiteral("LISTING STATUS + ACTIVITY"));
    cell->setTitleLayout(TitleLayout::topLeft, true);
    cell->setCellExpanded(expanded);
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    // With no search or no date, an empty string is written instead of skipping the call, which
    // wipes a date left by an earlier use of the row.
    cell->minMaxView()->setMin(
        search ? search->listingActivityDateRange().minDateString().value_or(QString()) : QString());
    cell->minMaxView()->setMax(
        search ? search->listingActivityDateRange().maxDateString().value_or(QString()) : QString());
    cell->reloadData();
}

// The search is a precondition here, unlike in the other rows: setUpAppearance takes it by
// reference. Until it has loaded, the cell is left untouched, without even a title or delegate, so
// the row must be decorated again once the search is there.
void SearchTableViewController::decorateTextSearch(TextSearchTableViewCell* cell)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search || !cell)
        return;
    cell->delegate = this;
    cell->setUpAppearance(*search);
    cell->set(QStringLiteral("TEXT SEARCH"));
    cell->setTitleLayout(TitleLayout::topLeft, true);
    cell->setCellExpanded(m_viewModel.isCellTextSearchExpanded);
}

// setCurrentResaleFilter is passed no value, so the delegate is assigned ahead of it. Keep that
// order, so that the form can be asked while the filter is being set.
void SearchTableViewController::decorateResale(ResaleTableViewCell* cell)
{
    if (!cell)
        return;
    cell->delegate = this;
    cell->setCurrentResaleFilter();
    cell->set(QStringLiteral("RESALE/SPONSOR"));
    cell->setTitleLayout(TitleLayout::topLeft, true);
    cell->setCellExpanded(m_viewModel.isCellResaleOrSponsorExpanded);
}

// The options come from this form's listingSelection answers, which read the view model's
// configurations; the delegate therefore has to be set before the reload.
void SearchTableViewController::decorateConfiguration(ListingSelectionTableViewCell* cell)
{
    if (!cell)
        return;
    cell->delegate = this;
    cell->set(QStringLiteral("Configuration").toUpper());
    cell->setTitleLayout(TitleLayout::topLeft, true);
    cell->setCellExpanded(m_viewModel.isCellConfigurationExpanded);
    cell->reloadData();
}

void SearchTableViewController::decorateBrokerageVisibility(BrokerageVisibilityCell* cell)
{
    if (!cell)
        return;
    // Buttons are cleared before any is selected, since the loop below only switches buttons on
    // and a reused row would keep its old choice.
    cell->resetButtons();
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    // Buttons light up only for a choice of fewer than three values. Two values select two
    // buttons; three select none, so the row then looks the same as with no brokerage filter.
    if (search && search->brokerageVisibility() && search->brokerageVisibility()->size() < 3) {
        for (const SearchModel::BrokerageVisibility visibility : *search->brokerageVisibility())
            cell->selectButton(cell->buttonFor(visibility));
    }
    cell->set(QStringLiteral("BROKERAGE"));
    cell->setTitleLayout(TitleLayout::topLeft, true);
    cell->setCellExpanded(m_viewModel.isCellBrokerageExpanded);
}

// Serves every slider range, but only the width range takes an expanded state and a change handler
// here. Limits, texts and number type come from rangeType, and the current values from the search.
void SearchTableViewController::decorateRange(RangeSliderCell* cell, SearchModel::RangeFilter rangeType)
{
    if (!cell)
        return;
    cell->set(rangeType.filterTitle());
    cell->setTitleLayout(TitleLayout::topLeft, true);
    const bool width = rangeType == SearchModel::RangeFilter::width;
    if (width)
        cell->setCellExpanded(m_viewModel.isCellBuildingWidthExpanded);
    VLRangeSlider* slider = cell->rangeSlider;
    // A reused slider may still carry the handler from its last use. It goes before any limit or
    // value is set, so that drawing the row is not taken for a change by the user, and so that
    // handlers do not pile up.
    slider->removeTargets(platform::ControlEvent::valueChanged);
    slider->rangeType = rangeType;
    slider->setAbsoluteMaximumValue(rangeType.maxValue());
    slider->setAbsoluteMinimumValue(rangeType.minValue());
    // The slider takes over the row's tag, as the change handler is given the slider and not the
    // cell.
    slider->setTag(cell->tag());
    // Both knobs start at the limits, and an end the search leaves open stays there. With limits 0
    // to 100 and a search from 20 with no maximum, current becomes 20 and 100; with no search it
    // stays 0 and 100.
    double current[2] = { rangeType.minValue(), rangeType.maxValue() };
    if (const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel()) {
        // The search must be asked with the type that matches the filter, qint64 or double. Whole
        // numbers are widened to double afterwards, because the slider and the labels work in
        // doubles.
        if (rangeType.dataType() == SearchModel::RangeFilter::DataType::integer) {
            if (const auto value = search->valueFor<qint64>(rangeType)) {
                current[0] = value->min ? double(*value->min) : current[0];
                current[1] = value->max ? double(*value->max) : current[1];
            }
        } else if (const auto value = search->valueFor<double>(rangeType)) {
            current[0] = value->min.value_or(current[0]);
            current[1] = value->max.value_or(current[1]);
        }
    }
    // The knobs take the search's values before the handler listens: showing the row changes nothing.
    slider->setCurrentMinimumValue(current[0]);
    slider->setCurrentMaximumValue(current[1]);
    if (width) {
        // The cast holds because the handler is attached to this slider alone, so the sender is a
        // VLRangeSlider.
        slider->addTarget(
            platform::ControlEvent::valueChanged,
            [this](platform::Control* sender) { handleSliderChanged(static_cast<VLRangeSlider*>(sender)); }, this);
        slider->minKnobImageView()->setAccessibilityIdentifier(QStringLiteral("slider min: N/A"));
        slider->maxKnobImageView()->setAccessibilityIdentifier(QStringLiteral("slider max: N/A"));
    }
    SimpleDecimalFormatter formatter;
    // Writes one end's label. An end resting on its limit shows the limit's own wording in grey,
    // another value shows as a number in black. In the example of 20 to 100, the left label reads
    // 20 and the right one shows maxText.
    auto label = [&](platform::Label* target, double value, double limit, const QString& limitText) {
        // Exact comparison of doubles works here because an open end was copied from the same
        // limit, with no arithmetic in between. An end the search sets exactly to the limit is
        // shown as open too.
        if (value == limit) {
            UILabelExtension::setScaledText(target, limitText);
            target->setTextColor(Qt::lightGray);
            return;
        }
        // Whole-number filters drop any fraction before formatting, so 12.7 would show as 12. If
        // the formatter returns nothing, the label is left empty.
        const double shown
            = rangeType.dataType() == SearchModel::RangeFilter::DataType::integer ? double(qint64(value)) : value;
        target->setText(formatter.string(shown).value_or(QString()));
        target->setTextColor(Qt::black);
    };
    label(cell->minLabel, current[0], slider->absoluteMinimumValue(), rangeType.minText());
    label(cell->maxLabel, current[1], slider->absoluteMaximumValue(), rangeType.maxText());
    slider->update();
}

// The cell must not be null; decorateMinMax checks that first. accID is a prefix: "Asking Price"
// gives "Asking Price Minimum Value Input" and "Asking Price Maximum Value Input".
void SearchTableViewController::setupMinMaxCell(MinMaxTableViewCell* cell, const QString& title, const QString& accID,
    const std::optional<QList<double>>& range, bool includeSelector)
{
    MinMaxView* view = cell->minMaxView();
    cell->set(title.toUpper());
    cell->setTitleLayout(TitleLayout::centerLeft, false, includeSelector);
    view->minTextField->setAccessibilityIdentifier(accID + QStringLiteral(" Minimum Value Input"));
    view->maxTextField->setAccessibilityIdentifier(accID + QStringLiteral(" Maximum Value Input"));
    view->minMaxRange = variants(range);
}

// Order matters: the general look comes first, then the row's own overrides, then the search's
// values, and validation last, when both fields hold what they will show.
void SearchTableViewController::decorateMinMax(MinMaxTableViewCell* cell, SearchFormTableViewRowKeys row)
{
    if (!cell)
        return;
    cell->delegate = this;
    MinMaxView* view = cell->minMaxView();
    view->setViewStyle(ViewStyle::large);
    view->setMinPlaceholder(QStringLiteral("Min"));
    view->setMaxPlaceholder(QStringLiteral("Max"));
    const std::optional<MinMaxRow> spec = minMaxRow(row);
    if (!spec)
        return;
    view->setInputType(spec->input);
    // Replaces the Min and Max placeholders set above, so it has to stay after them. The other
    // numeric rows keep the general wording.
    if (row == K::kNumberOfRoomsRow) {
        view->setMinPlaceholder(QStringLiteral("\u22642"));
        view->setMaxPlaceholder(QStringLiteral("10+"));
    }
    setupMinMaxCell(cell, spec->title, spec->accID, spec->range);

    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    // A reused row's message was another range's.
    view->showErrorMessage(std::nullopt);
    // Writes only the ends that have a value; a missing end makes no call on the view.
    auto show = [&](const std::optional<QString>& min, const std::optional<QString>& max) {
        if (min)
            view->setMin(*min);
        if (max)
            view->setMax(*max);
    };
    switch (row) {
    case K::kAskingPriceRow:
        if (search)
            show(search->askingPriceMinString(), search->askingPriceMaxString());
        break;
    case K::kNumberOfRoomsRow:
        if (search)
            show(search->totalRoomsMinString(), search->totalRoomsMaxString());
        break;
    case K::kSqFeetRangeRow:
        if (search)
            show(search->squareFeetMinString(), search->squareFeetMaxString());
        break;
    case K::kAskingPriceSqFeetRatioRow:
        if (search)
            show(search->askingPriceSqFtMinString(), search->askingPriceSqFtMaxString());
        break;
    case K::kMonthliesRow:
        if (search)
            show(search->monthliesMinString(), search->monthliesMaxString());
        break;
    case K::kPercentFinancing:
    case K::kYearBuilt:
    case K::kFloorNumber:
        if (search) {
            const VLRange<qint64>& range = row == K::kPercentFinancing ? search->financing()
                : row == K::kYearBuilt                                 ? search->yearBuilt()
                                                                       : search->floorNumber();
            // Index 0 stands for a range that also accepts listings with no value (includeNil),
            // index 1 for one that does not.
            cell->slideSelectionIndex = range.includeNil ? 0 : 1;
            // The three rows share the range but not its wording: financing uses the search's own
            // strings, the year getMinString and getMaxString, and the floor the number variants.
            if (row == K::kPercentFinancing)
                show(search->financingMinString(), search->financingMaxString());
            else if (row == K::kYearBuilt)
                show(range.getMinString(), range.getMaxString());
            else
                show(range.getMinNumberString(), range.getMaxNumberString());
        }
        // Sets the layout a second time, now with the selector, since setupMinMaxCell was called
        // without asking for one. It is outside the check for a search, so the selector shows
        // before the search has loaded.
        cell->setTitleLayout(TitleLayout::centerLeft, false, true);
        break;
    case K::kOpenHousesRow:
        view->setMin(search ? search->openHouseRange().minDateString().value_or(QString()) : QString());
        view->setMinPlaceholder(QStringLiteral("Start Date"));
        view->setMax(search ? search->openHouseRange().maxDateString().value_or(QString()) : QString());
        view->setMaxPlaceholder(QStringLiteral("End Date"));
        // A reused view may still hold the closure of a numeric row, which would format a date as
        // a price or a percentage. The return also skips the validation and the new closure below.
        view->enteredTextClosure = nullptr;
        return;
    default:
        break;
    }
    // A range left the wrong way round keeps saying so when its row is drawn again.
    view->validateTextFields();
    // The closure is kept by a view of the cell, so it holds the cell weakly: text entered after
    // the cell has gone is ignored. The range is copied because spec ends with this call.
    QPointer<MinMaxTableViewCell> target(cell);
    const std::optional<QList<double>> range = spec->range;
    // Answers false in every case: the text gets into the field through updateTextField, already
    // formatted for this row, and not through the return value.
    view->enteredTextClosure = [target, range, row](const QString& text, platform::TextField* field) {
        if (target)
            target->updateTextField(field, formatted(row, text), range);
        return false;
    };
}
