/*
 * Each question the list asks is passed on to the host's view model, which is fetched anew for
 * every call, so nothing is cached here and the answers follow the model's present state. Sections
 * stand for unit histories and items for the activities in them. The list argument is not used, so
 * two lists with the same source get the same answers.
 */
#include "Veltmoor/Detail/UnitHistoryViewModelDataSource.h"

#include "Veltmoor/Detail/ListingDetailViewModel.h"

int UnitHistoryViewModelDataSource::numberOfSections(UnitHistoryListView*)
{
    return unitHistoryViewModel().numberOfUnitHistories();
}

int UnitHistoryViewModelDataSource::numberOfItemsInSection(UnitHistoryListView*, int section)
{
    return unitHistoryViewModel().numberOfActivities(section);
}

QString UnitHistoryViewModelDataSource::dateLabel(UnitHistoryListView*, const platform::IndexPath& path)
{
    return unitHistoryViewModel().dateString(path);
}

QString UnitHistoryViewModelDataSource::titleLabel(UnitHistoryListView*, const platform::IndexPath& path)
{
    return unitHistoryViewModel().activityTitle(path);
}

QString UnitHistoryViewModelDataSource::subtitleLabel(UnitHistoryListView*, const platform::IndexPath& path)
{
    return unitHistoryViewModel().priceString(path);
}

UnitHistoryVerticalSeparator UnitHistoryViewModelDataSource::verticalSeparator(
    UnitHistoryListView*, const platform::IndexPath& path)
{
    // The shown listing's id is asked for on each call, so a change of listing appears the next
    // time the list asks.
    return unitHistoryViewModel().verticalSeparator(path, unitHistoryShownObjectId());
}

UnitHistoryButtonTitle UnitHistoryViewModelDataSource::buttonTitle(UnitHistoryListView*, const platform::IndexPath& path)
{
    return unitHistoryViewModel().buttonTitle(path);
}

std::optional<std::pair<QString, bool>> UnitHistoryViewModelDataSource::percentChangeDescription(
    UnitHistoryListView*, const platform::IndexPath& path)
{
    return unitHistoryViewModel().activityPercentChangeDescription(path);
}

std::optional<QString> UnitHistoryViewModelDataSource::headerTitle(UnitHistoryListView*, int section)
{
    // Empty when the section has no name to give, the case in which
    // UnitHistorySectionHeader::setTitle() hides its label.
    return unitHistoryViewModel().unitActivityListingName(section);
}

std::optional<QColor> UnitHistoryViewModelDataSource::headerSeparatorColor(UnitHistoryListView*, int section)
{
    // A static rule: the colour follows from the section number alone, not from the host's view
    // model.
    return ListingDetailViewModel::headerSeparatorColor(section);
}

std::optional<QColor> UnitHistoryViewModelDataSource::headerVerticalSeparatorColor(UnitHistoryListView*, int section)
{
    return ListingDetailViewModel::headerVerticalSeparatorColor(section);
}
