#pragma once

#include "Veltmoor/Detail/UnitHistoryListViewDataSource.h"

class ListingDetailViewModel;

// The answers of a unit-history list read from a listing's view model, by the same rules for every host: the
// detail screen's row and the "UNIT HISTORY" screen each give their own view model and the listing they show.
class UnitHistoryViewModelDataSource : public UnitHistoryListViewDataSource
{
public:
    virtual ListingDetailViewModel& unitHistoryViewModel() = 0;
    // The listing whose histories are drawn in the accent colour.
    virtual QString unitHistoryShownObjectId() const = 0;

    int numberOfSections(UnitHistoryListView* view) override;
    int numberOfItemsInSection(UnitHistoryListView* view, int section) override;
    QString dateLabel(UnitHistoryListView* view, const platform::IndexPath& path) override;
    QString titleLabel(UnitHistoryListView* view, const platform::IndexPath& path) override;
    QString subtitleLabel(UnitHistoryListView* view, const platform::IndexPath& path) override;
    UnitHistoryVerticalSeparator verticalSeparator(UnitHistoryListView* view, const platform::IndexPath& path) override;
    UnitHistoryButtonTitle buttonTitle(UnitHistoryListView* view, const platform::IndexPath& path) override;
    std::optional<std::pair<QString, bool>> percentChangeDescription(
        UnitHistoryListView* view, const platform::IndexPath& path) override;
    std::optional<QString> headerTitle(UnitHistoryListView* view, int section) override;
    std::optional<QColor> headerSeparatorColor(UnitHistoryListView* view, int section) override;
    std::optional<QColor> headerVerticalSeparatorColor(UnitHistoryListView* view, int section) override;
};
