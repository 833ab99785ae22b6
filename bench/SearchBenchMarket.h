#pragma once
// The geography the search form benchmarks share: one city of five groups with ten neighborhoods each.
#include "Veltmoor/Search/Region.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace searchbench {

// One city of five groups with ten neighborhoods each.
inline std::shared_ptr<Region> market()
{
    QJsonArray groups;
    for (int g = 0; g < 5; ++g) {
        QJsonArray neighborhoods;
        for (int n = 0; n < 10; ++n) {
            const int ref = 1000 + g * 10 + n;
            neighborhoods.append(QJsonObject { { "id", ref }, { "reference_id", ref },
                { "name", QStringLiteral("Neighborhood %1 of Group %2").arg(n + 1).arg(g + 1) },
                { "geography_type", "neighborhood" } });
        }
        groups.append(QJsonObject { { "id", 100 + g }, { "reference_id", 100 + g },
            { "name", QStringLiteral("Group %1").arg(g + 1) }, { "geography_type", "neighborhood_group" },
            { "children", neighborhoods } });
    }
    return std::make_shared<Region>(QList<QJsonObject> { QJsonObject { { "id", 9 }, { "reference_id", 9 },
        { "name", "Westmere" }, { "geography_type", "administrative_district" }, { "children", groups } } });
}

// Eight of each group's ten, so that no group stands in for its neighborhoods: 40 tokens.
inline QList<qint64> chosenNeighborhoods()
{
    QList<qint64> chosen;
    for (int g = 0; g < 5; ++g) {
        for (int n = 0; n < 8; ++n)
            chosen.append(1000 + g * 10 + n);
    }
    return chosen;
}

} // namespace searchbench
