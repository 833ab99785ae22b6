// The form's answers to the listing-status row (statuses, activity types, the activity period) and
// to the configuration row.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/StringHelpers.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/core/Clock.h"

namespace {

// Guards the row numbers that cells send, which may be out of step with the list. For a list of
// three, rows 0 to 2 pass, while -1 and 3 are refused; an empty list refuses every row.
template<typename List> bool holds(const List& list, int row)
{
    return row >= 0 && row < list.size();
}

} // namespace

bool SearchTableViewController::listingStatusTableViewCellShouldDisplayVisibleListingStatusAt(
    ListingStatusTableViewCell*, const platform::IndexPath& path)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search || !holds(m_viewModel.listingStatuses, path.row))
        return false;
    // One row can stand for several status codes, so the question is put with the row's whole
    // group of codes and not with a single one.
    return search->acceptedListingStatuses().contains(m_viewModel.listingStatuses[path.row].listingStatusCodes());
}

void SearchTableViewController::listingStatusTableViewCellDidSetListingStatusAt(
    ListingStatusTableViewCell*, const platform::IndexPath& path, bool toState)
{
    searchWasModified(Column::ListingStatus);
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search || !holds(m_viewModel.listingStatuses, path.row))
        return;
    // Switches the row's codes on or off together. A row with two codes adds both to the accepted
    // statuses or removes both, which keeps the display answer above in line with the tap.
    for (const ListingStatusCode& code : m_viewModel.listingStatuses[path.row].listingStatusCodes()) {
        if (toState)
            search->acceptedListingStatuses().insert(code);
        else
            search->acceptedListingStatuses().remove(code);
    }
}

// The count, the titles and the answers by row all read m_viewModel.listingStatuses, so a path's
// row is an index into that list. Reordering the list while cells are shown would make taps land
// on other statuses.
int SearchTableViewController::numberOfStatuses(ListingStatusTableViewCell*)
{
    return static_cast<int>(m_viewModel.listingStatuses.size());
}

QString SearchTableViewController::listingStatusTableViewCellStatusAt(
    ListingStatusTableViewCell*, const platform::IndexPath& path)
{
    return holds(m_viewModel.listingStatuses, path.row) ? m_viewModel.listingStatuses[path.row].toString() : QString();
}

// Without a search the type shows as not chosen; asking does not start a fetch, unlike setting it
// below.
bool SearchTableViewController::listingStatusTableViewCellShouldDisplayActivityTypeAt(
    ListingStatusTableViewCell*, const platform::IndexPath& path)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    return search && holds(m_viewModel.listingActivityTypes, path.row)
        && search->listingActivityTypes().contains(m_viewModel.listingActivityTypes[path.row]);
}

void SearchTableViewController::listingStatusTableViewCellDidSetActivityTypeAt(
    ListingStatusTableViewCell*, const platform::IndexPath& path, bool toState)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    // With no search there is nothing to change: the search is asked for and the tap is dropped,
    // not kept for later. Returning here also avoids marking a change that was not made.
    if (!search) {
        fetchSearchModel();
        return;
    }
    if (!holds(m_viewModel.listingActivityTypes, path.row))
        return;
    searchWasModified(Column::ListingActivity);
    const ListingActivityType type = m_viewModel.listingActivityTypes[path.row];
    if (toState)
        search->listingActivityTypes().insert(type);
    else
        search->listingActivityTypes().remove(type);
}

int SearchTableViewController::numberOfActivityTypes(ListingStatusTableViewCell*)
{
    return static_cast<int>(m_viewModel.listingActivityTypes.size());
}

QString SearchTableViewController::listingStatusTableViewCellActivityTypeAt(
    ListingStatusTableViewCell*, const platform::IndexPath& path)
{
    return holds(m_viewModel.listingActivityTypes, path.row) ? m_viewModel.listingActivityTypes[path.row].toString()
                                                             : QString();
}

// Opens the picker for one end of the activity period. The completion moves into the picker, which
// alone can report the chosen date; if no picker can be made, it is not called at all.
void SearchTableViewController::listingStatusTableViewCellRequiresDate(
    ListingStatusTableViewCell*, DateCompletion completion, bool isMinimum)
{
    DatePickerViewController* picker = Storyboard::Instantiate::DatePickerVC();
    if (!picker)
        return;
    picker->selectionHandler = std::move(completion);
    const std::optional<QDateTime> first = Date::firstDay(1980);
    const std::optional<QDateTime> last = Date::endOfDay(platform::Clock::now());
    // The picker offers days from the start of 1980 to the end of today, and gets this span only
    // when both ends could be worked out.
    if (first && last)
        picker->dates = { *first, *last };
    if (const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel()) {
        // Both current ends are passed on, whichever is being picked; either may be unset. Without
        // a search the picker keeps its own defaults.
        picker->minimumDate = search->listingActivityDateRange().min;
        picker->maximumDate = search->listingActivityDateRange().max;
    }
    picker->dateType = isMinimum ? DateType::start : DateType::end;
    showDatePicker(picker);
}

// Checks the new date against the other end before storing it. With a period of 10 to 20 March, a
// start of 25 March is refused, while a start equal to the end is accepted. An empty date skips
// the check and opens that end.
void SearchTableViewController::listingStatusTableViewCellDidSetDate(
    ListingStatusTableViewCell* cell, const std::optional<QDateTime>& date, bool isMinimum)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return;
    }
    // A reference, not a copy: the assignments at the end write straight into the search.
    DateRange& range = search->listingActivityDateRange();
    const std::optional<QDateTime>& other = isMinimum ? range.max : range.min;
    // A period that ends before it starts finds nothing: the range stays as it was.
    if (date && other && (isMinimum ? *date > *other : *date < *other)) {
        // The field may already show the refused date, so both fields are written again from the
        // unchanged range.
        if (cell) {
            cell->minMaxView()->setMin(range.minDateString().value_or(QString()));
            cell->minMaxView()->setMax(range.maxDateString().value_or(QString()));
        }
        platform::ViewController::present(Constants::Alert(QStringLiteral("PLEASE SELECT A DIFFERENT DATE"),
                                              isMinimum ? QStringLiteral("START DATE MUST COME BEFORE END DATE")
                                                        : QStringLiteral("END DATE MUST COME AFTER START DATE"),
                                              QStringLiteral("OK")),
            true);
        // Leaves before searchWasModified, so a refused date does not count as an edit.
        return;
    }
    searchWasModified(Column::ListingActivity);
    if (isMinimum)
        range.min = date;
    else
        range.max = date;
}

bool SearchTableViewController::listingSelectionTableViewCellShouldDisplaySelectionAt(
    ListingSelectionTableViewCell*, const platform::IndexPath& path)
{
    return m_viewModel.shouldDisplayConfiguration(path.row);
}

// The path's row goes to the view model unchecked by holds, so didSetConfiguration has to cope
// with the row numbers it is given.
void SearchTableViewController::listingSelectionTableViewCellDidSetSelectionAt(
    ListingSelectionTableViewCell*, const platform::IndexPath& path, bool toState)
{
    searchWasModified(Column::Configuration);
    m_viewModel.didSetConfiguration(path.row, toState);
}

int SearchTableViewController::numberOfOptions(ListingSelectionTableViewCell*)
{
    return static_cast<int>(m_viewModel.configurations.size());
}

QString SearchTableViewController::listingSelectionTableViewCellSelectionAt(
    ListingSelectionTableViewCell*, const platform::IndexPath& path)
{
    // The number of rows comes from configurations but the text from configurationTitles, so the
    // row is checked against the titles themselves. A row without a title gets an empty string.
    const QStringList titles = m_viewModel.configurationTitles();
    return holds(titles, path.row) ? titles[path.row] : QString();
}
