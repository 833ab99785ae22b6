#pragma once

#include "Veltmoor/MarketReports/ChartKind.h"
#include "Veltmoor/MarketReports/ChartListingType.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <functional>
#include <memory>
#include <optional>

class ChartSelectionElement;

// The chart catalogue of the app: the templates the service offers, grouped by family, and which of
// them a family offers under a data set. The service's list is loaded on request; until one has come,
// the catalogue file the app carries stands in. Main thread only.
class ChartSelections
{
public:
    ChartSelections() = default;

    // The service's last list, in its order.
    static QList<std::shared_ptr<ChartSelectionElement>>& selectionItems();
    // The grouping of the last list loaded, from the service or from the file; none before either.
    static std::optional<QHash<ChartKind, QList<std::shared_ptr<ChartSelectionElement>>>>& selectionItemsByKind();

    // Loads the service's list; `completion` hears whether it came. A failure keeps what was there. On a
    // phone the progress HUD is hidden afterwards.
    static void initializeSelections(std::function<void(bool)> completion = {});
    // The offer of a family under a data set: section number (0 to 2) to its templates sorted by name.
    // None when the catalogue holds nothing of that family (or no catalogue could be read).
    static std::optional<QMap<int, QList<std::shared_ptr<ChartSelectionElement>>>> getSelectionForKind(
        ChartKind kind, ChartListingType listingType);
    static QHash<ChartKind, QList<std::shared_ptr<ChartSelectionElement>>> chartSelectionItemsByKind(
        const QList<std::shared_ptr<ChartSelectionElement>>& items);
    // The templates of the catalogue file; none when it is missing, unreadable or not a JSON array.
    static std::optional<QList<std::shared_ptr<ChartSelectionElement>>> openAndParseChartSelectionsJSON();

    // Back to the state at launch: nothing loaded.
    static void resetForTesting();
};
