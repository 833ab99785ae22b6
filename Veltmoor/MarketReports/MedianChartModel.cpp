/*
 * Reads the buckets of a median answer into a hash by key and tells whether both of its figures
 * are missing. Input that is not an array is logged and leaves the hash empty.
 */
#include "Veltmoor/MarketReports/MedianChartModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "platform/core/Json.h"

MedianChartModel::MedianChartModel()
    : ChartBaseModel(ChartKind::median)
{
}

MedianChartModel::MedianChartModel(const QJsonValue& rawData)
    : MedianChartModel()
{
    if (!rawData.isArray()) {
        DebugManager::debug(QStringLiteral("init(rawData:) error: expected parameter is not an array."));
        return;
    }
    for (const QJsonValue& element : rawData.toArray()) {
        const QJsonObject bucket = element.toObject();
        const auto key = platform::json::string(bucket, u"key");
        const auto value = platform::json::number(bucket, u"value");
        // An incomplete bucket is skipped alone; of two buckets with the same key, the later one
        // wins.
        if (!element.isObject() || !key || !value)
            continue;
        values.insert(*key, *value);
    }
}

bool MedianChartModel::isEmpty() const
{
    if (!m_isEmpty) {
        const auto all = values.constFind(QStringLiteral("all"));
        const auto filtered = values.constFind(QStringLiteral("filtered"));
        // Both keys must be present and hold -1, so a model with no values at all answers false.
        m_isEmpty = all != values.cend() && filtered != values.cend() && *all == -1 && *filtered == -1;
    }
    return *m_isEmpty;
}
