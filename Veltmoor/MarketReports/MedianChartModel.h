#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"

#include <QHash>
#include <QString>

#include <optional>

// A median answer: the figure of the search ("filtered") and of the whole market ("all"); -1 marks a
// missing figure.
class MedianChartModel : public ChartBaseModel
{
public:
    MedianChartModel();
    explicit MedianChartModel(const QJsonValue& rawData);

    QHash<QString, double> values;

    // Both figures missing; worked out on first reading and kept, unless set.
    bool isEmpty() const;
    void setIsEmpty(bool empty) { m_isEmpty = empty; }

private:
    mutable std::optional<bool> m_isEmpty;
};
