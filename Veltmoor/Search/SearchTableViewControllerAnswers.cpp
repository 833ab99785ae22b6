// The form's answers to its rows and to the open-house date screens: each writes the search, records
// the change with its column and reloads only the rows whose look depends on it.
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Search/MinMaxTableViewCell.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "platform/ui/TextField.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/Responder.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/core/Clock.h"

#include <QPointer>

namespace {

using K = SearchFormTableViewRowKeys;

// The typed-bounds rows: which range of the search each writes and the column it records.
struct TypedRange
{
    // Each key stands in the table once, so the order of the entries does not matter to
    // typedRange().
    K key;
    Column column;
    // Tells which accessor is set: intRange when false, doubleRange when true. The other one is
    // null, so test this before calling either.
    bool isDouble;
    // Both accessors return a reference into the search, so writing through it changes the search
    // itself.
    VLRange<qint64>& (*intRange)(SearchModel&);
    VLRange<double>& (*doubleRange)(SearchModel&);
};

const QList<TypedRange>& typedRanges()
{
    // Built on the first call and never changed afterwards, so pointers to its entries stay valid.
    // An entry added here is also covered by hasRangeTheWrongWayRound() and by the typed-bounds
    // answer below.
    static const QList<TypedRange> ranges {
        { K::kAskingPriceRow, Column::AskingPrice, false, [](SearchModel& s) -> VLRange<qint64>& { return s.askingPriceRange(); }, nullptr },
        { K::kNumberOfRoomsRow, Column::TotalRooms, true, nullptr, [](SearchModel& s) -> VLRange<double>& { return s.totalRoomsRange(); } },
        { K::kSqFeetRangeRow, Column::SquareFeet, false, [](SearchModel& s) -> VLRange<qint64>& { return s.sqFeetRange(); }, nullptr },
        { K::kAskingPriceSqFeetRatioRow, Column::AskingPricePerSF, false, [](SearchModel& s) -> VLRange<qint64>& { return s.askingPriceSqFt(); }, nullptr },
        { K::kFloorNumber, Column::FloorNumber, false, [](SearchModel& s) -> VLRange<qint64>& { return s.floorNumber(); }, nullptr },
        { K::kMonthliesRow, Column::Monthlies, false, [](SearchModel& s) -> VLRange<qint64>& { return s.monthlies(); }, nullptr },
        { K::kPercentFinancing, Column::PercentFinancing, false, [](SearchModel& s) -> VLRange<qint64>& { return s.financing(); }, nullptr },
        { K::kYearBuilt, Column::YearBuilt, false, [](SearchModel& s) -> VLRange<qint64>& { return s.yearBuilt(); }, nullptr },
    };
    return ranges;
}

// Gives null for a missing key and for a row without typed bounds, such as kOpenHousesRow, so a
// caller can pass the result of key() straight in and test only the pointer.
const TypedRange* typedRange(std::optional<K> key)
{
    if (!key)
        return nullptr;
    for (const TypedRange& range : typedRanges()) {
        if (range.key == *key)
            return &range;
    }
    return nullptr;
}

} // namespace

// Only a range with both bounds set can be wrong, and equal bounds pass: 500 to 500 and an open
// start up to 500 are fine, while 900 to 500 makes the answer true. With no search there is
// nothing to compare and the answer is false.
bool SearchTableViewController::hasRangeTheWrongWayRound() const
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search)
        return false;
    for (const TypedRange& range : typedRanges()) {
        if (range.isDouble) {
            const VLRange<double>& typed = range.doubleRange(*search);
            if (typed.min && typed.max && *typed.min > *typed.max)
                return true;
        } else {
            const VLRange<qint64>& typed = range.intRange(*search);
            if (typed.min && typed.max && *typed.min > *typed.max)
                return true;
        }
    }
    return false;
}

void SearchTableViewController::reloadRow(SearchFormTableViewRowKeys row, platform::TableView::RowAnimation animation)
{
    if (!m_tableView)
        return;
    // A row's index depends on whether listing management is available, so it is worked out at
    // each call instead of being stored. An index below zero or beyond the rows the table has now
    // is skipped: in a table of 10 rows, 9 is the last one reloaded.
    const int index = SearchFormTableViewRowKeys::rowFor(row, hasListingManagement());
    if (index >= 0 && index < m_tableView->numberOfRows(0))
        m_tableView->reloadRows({ platform::IndexPath(0, index) }, animation);
}

void SearchTableViewController::resaleTableViewCellDidSet(SearchModel::ResaleFilterValue value)
{
    // Held by value, so the search stays alive until the write below even if the call in between
    // gives the view model another one.
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search) {
        // With no search to write to, the choice is dropped and a load is started instead.
        fetchSearchModel();
        return;
    }
    searchWasModified(Column::Resale);
    search->setResaleFilter(value);
}

// This getter has a side effect: without a search it starts a load and meanwhile answers `either`.
SearchModel::ResaleFilterValue SearchTableViewController::currentResaleFilterValue()
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return SearchModel::ResaleFilterValue::either;
    }
    return search->resaleFilter();
}

std::pair<AmenityType, BoolState> SearchTableViewController::amenityCellAt(AmenityTableViewCell*, int index)
{
    return m_viewModel.amenity(index);
}

void SearchTableViewController::amenityCellDidSetAmenity(AmenityType type, BoolState state)
{
    // The column comes from the amenity's type, so the change is recorded for that amenity and not
    // for the row as a whole.
    searchWasModified(type.searchColumn());
    m_viewModel.updateAmenity(type, state);
}

void SearchTableViewController::amenityCellWillExpand(AmenityTableViewCell*, bool willExpand)
{
    // Set before the reload, so that the row finds the new state when it is read again.
    m_viewModel.amenityTableViewCellIsExpanded = willExpand;
    reloadRow(K::kAmenitiesRow, platform::TableView::RowAnimation::automatic);
}

void SearchTableViewController::propertyTypeCellDidSetPropertyType(PropertyType type, bool state)
{
    // A tap made before a search exists is not kept; it only starts the load.
    if (!m_viewModel.searchModel()) {
        fetchSearchModel();
        return;
    }
    searchWasModified(Column::PropertyType);
    m_viewModel.setPropertyType(type, state);
    // The row's chip already shows the tap; it takes the search's codes now, so that its next tap reads
    // them, without a reload in the middle of its report.
    const int row = SearchFormTableViewRowKeys::rowFor(K::kPropertyTypeRow, hasListingManagement());
    // qobject_cast gives null when the table returns no cell or one of another class, and the copy
    // is then skipped.
    if (auto* cell = qobject_cast<PropertyTypeTableViewCell*>(m_tableView->cellForRow(platform::IndexPath(0, row))))
        cell->selectedPropertyTypeCodes = m_viewModel.selectedPropertyTypes();
}

void SearchTableViewController::propertyTypeCellShouldSetSalesButtonsToHidden(bool hidden)
{
    // The flag is the opposite of the argument: `hidden` true passes false, and false passes true.
    m_viewModel.setSaleOrRental(!hidden);
    m_tableView->beginUpdates();
    reloadRow(K::kPropertyTypeRow, platform::TableView::RowAnimation::automatic);
    m_tableView->endUpdates();
}

// Text that arrives without a search is dropped, and unlike the resale row this does not start a
// load.
void SearchTableViewController::textSearchCellDidUpdateText(const QString& text)
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search)
        return;
    search->setTextSearchTerms(text);
    // The last argument is shouldRemove: typing "loft" passes false, and clearing the field passes
    // true. The direction stays unset.
    searchWasModified(Column::TextSearch, std::nullopt, text.isEmpty());
}

void SearchTableViewController::textSearchCellDidSetTextSearchAllWords(bool allWords)
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search)
        return;
    search->setTextSearchAllWords(allWords);
    searchWasModified(Column::TextSearch);
}

void SearchTableViewController::textSearchCellWillBeginEditing()
{
    m_tableView->scrollToRow(
        platform::IndexPath(0, SearchFormTableViewRowKeys::rowFor(K::kTextSearchRow, hasListingManagement())),
        platform::TableView::ScrollPosition::top, true);
}

QList<Polygon> SearchTableViewController::buildings()
{
    return m_viewModel.buildings();
}

void SearchTableViewController::updateBuildings(const QList<Polygon>& buildings)
{
    m_viewModel.updateBuildings(buildings);
    // Picked buildings count as a change of location, also when the list handed in is empty.
    searchWasModified(Column::Location);
}

void SearchTableViewController::selectBrokerageVisibility(platform::Button* sender)
{
    searchWasModified(Column::BrokerageScope);
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return;
    }
    // The button's tag carries the raw value of a visibility. A null sender, or a tag that matches
    // no value, gives none and leaves the set as it is.
    const std::optional<SearchModel::BrokerageVisibility> visibility
        = sender ? SearchModel::BrokerageVisibility::fromRawValue(sender->tag()) : std::nullopt;
    if (!visibility)
        return;
    // Taken by reference, so the edits below reach the search. The first tap turns a missing set
    // into one holding the tapped value; a second tap on the same button removes it again.
    std::optional<QSet<SearchModel::BrokerageVisibility>>& set = search->brokerageVisibility();
    if (!set)
        set = QSet<SearchModel::BrokerageVisibility>();
    // An emptied set stays an empty set.
    if (set->contains(*visibility))
        set->remove(*visibility);
    else
        set->insert(*visibility);
}

void SearchTableViewController::minMaxTableViewCellDidUpdate(
    MinMaxTableViewCell*, const std::optional<QString>& min, const std::optional<QString>& max, int at)
{
    // `at` is a row index, which key() turns into a row key. Rows without typed bounds end here.
    const TypedRange* range = typedRange(key(at));
    if (!range)
        return;
    // Both texts are handed over together, even when only one was edited. Their order is not
    // compared here; hasRangeTheWrongWayRound() does that.
    if (const std::shared_ptr<SearchModel> search = m_viewModel.searchModel()) {
        if (range->isDouble)
            range->doubleRange(*search).setFormattedDouble(min, max);
        else
            range->intRange(*search).setFormattedInt(min, max);
    }
    searchWasModified(range->column);
}

void SearchTableViewController::minMaxTableViewCellDidSlideTo(MinMaxTableViewCell*, int index, int at)
{
    const std::optional<K> row = key(at);
    if (!row || (*row != K::kFloorNumber && *row != K::kPercentFinancing && *row != K::kYearBuilt))
        return;
    // The three rows let through above are all in the table with isDouble false, so the pointer is
    // not null and intRange can be called unchecked. A row added to that test must meet the same
    // condition.
    const TypedRange* range = typedRange(row);
    // Position 0 turns includeNil on, and a move to another position turns it off.
    if (const std::shared_ptr<SearchModel> search = m_viewModel.searchModel())
        range->intRange(*search).includeNil = index == 0;
    searchWasModified(range->column);
}

void SearchTableViewController::didBeginEditing(MinMaxTableViewCell*, int at)
{
    // A row without a key compares unequal as well, so it also returns here.
    if (key(at) != K::kPercentFinancing)
        return;
    // The financing row is expanded only while one of its fields is edited; didEndEditing()
    // reverses this.
    m_viewModel.financingTableViewCellIsExpanded = true;
    m_tableView->beginUpdates();
    reloadRow(K::kPercentFinancing, platform::TableView::RowAnimation::none);
    m_tableView->endUpdates();
}

void SearchTableViewController::didEndEditing(MinMaxTableViewCell*, int at)
{
    if (key(at) != K::kPercentFinancing)
        return;
    m_viewModel.financingTableViewCellIsExpanded = false;
    m_tableView->beginUpdates();
    reloadRow(K::kPercentFinancing, platform::TableView::RowAnimation::none);
    m_tableView->endUpdates();
}

void SearchTableViewController::minMaxTableViewCellDidSelectMinimum(MinMaxTableViewCell* cell, bool isMinimum, int)
{
    DatePickerViewController* picker = Storyboard::Instantiate::DatePickerVC();
    if (!picker)
        return;
    MinMaxView* pair = cell ? cell->minMaxView() : nullptr;
    platform::TextField* field = pair ? (isMinimum ? pair->minTextField.data() : pair->maxTextField.data()) : nullptr;
    // Remembered only when the keys opened the picker. Otherwise the name is cleared, so that a
    // field remembered earlier does not get the caret back.
    m_dateFieldOpenedByKeys = pair && field && pair->isOpeningByKeys() ? field->accessibilityIdentifier() : QString();
    ResponderExtension::dismissKeyboard();
    // The handler may run after the form has gone; the guarded pointer then reads as null and the
    // answer is dropped.
    QPointer<SearchTableViewController> self(this);
    // The bound to write is chosen by the picker's own `isStart`, not by the `isMinimum` this call
    // was made with.
    picker->selectionHandler = [self](const std::optional<QDateTime>& date, bool isStart) {
        if (!self)
            return;
        const QString text = date ? Constants::Date::Formatter().standardStringFrom(*date) : QString();
        if (const std::shared_ptr<SearchModel> search = self->m_viewModel.searchModel()) {
            if (isStart)
                search->openHouseRange().setMinDate(text);
            else
                search->openHouseRange().setMaxDate(text);
        }
        self->searchWasModified(Column::OpenHouses);
    };
    // The days offered run from the start of today to the end of this month one year on: in
    // mid-March, from that day to 31 March of the next year. If either end cannot be worked out,
    // the picker keeps the dates it came with.
    const std::optional<QDateTime> today = Date::startOfDay(platform::Clock::now());
    const std::optional<QDateTime> monthEnd = Date::lastDayOfMonth();
    const std::optional<QDateTime> lastOffered = monthEnd ? Date::dateWithYearOffset(*monthEnd, 1) : std::nullopt;
    if (today && lastOffered)
        picker->dates = { *today, *lastOffered };
    if (const std::shared_ptr<SearchModel> search = m_viewModel.searchModel()) {
        picker->minimumDate = search->openHouseRange().min;
        picker->maximumDate = search->openHouseRange().max;
    }
    picker->dateType = isMinimum ? DateType::start : DateType::end;
    showDatePicker(picker);
}

// Takes charge of the picker. When there is no navigation stack to push it on, it is deleted here,
// so a caller must set it up beforehand and not touch it afterwards.
void SearchTableViewController::showDatePicker(platform::ViewController* picker)
{
    if (DeviceManager::sharedInstance().iPhone())
        present(picker);
    else if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void SearchTableViewController::dateRangeController(DateRangeViewController*, const DateRange& didSelectRange)
{
    // Without a search the chosen range is dropped and the whole table is read again; the picker
    // closes in both cases.
    if (const std::shared_ptr<SearchModel> search = m_viewModel.searchModel()) {
        search->setOpenHouseRange(didSelectRange);
        searchWasModified(Column::OpenHouses);
        reloadRow(K::kOpenHousesRow, platform::TableView::RowAnimation::none);
    } else {
        m_tableView->reloadData();
    }
    closePicker();
}

// The counterpart of showDatePicker(): the phone dismisses what was presented, other devices pop
// what was pushed.
void SearchTableViewController::closePicker()
{
    if (DeviceManager::sharedInstance().iPhone()) {
        // With nothing presented there is nothing to close. The dismissal names its base class
        // because the form's own dismiss() hides it, and a plain dismiss(true) would close the
        // form as dirty.
        if (presentedViewController())
            platform::ViewController::dismiss(true);
    } else if (platform::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}
