#pragma once

#include "Veltmoor/MarketReports/ChartBaseModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// One period of a trends answer; the six range figures (condo, co-op, townhouse) are 0 in a plain one.
struct TrendsChartModelValue
{
    QString key;
    QDateTime date;
    double value = 0;
    double firstValueMinValue = 0;
    double firstValueMaxValue = 0;
    double secondValueMinValue = 0;
    double secondValueMaxValue = 0;
    double thirdValueMinValue = 0;
    double thirdValueMaxValue = 0;
    QJsonObject detailQuery;
    QStringList formats { QStringLiteral("dollar"), QStringLiteral("dollar") };
};

// A dated series, plain or with the lowest and highest figure of each property type per period.
class TrendsChartModel : public ChartBaseModel
{
public:
    TrendsChartModel();
    explicit TrendsChartModel(const QJsonValue& rawData);

    // The shape of the last period read: ranged periods are drawn as bands.
    bool hasIndividualMinMaxValues = false;
    QList<TrendsChartModelValue> values;
};
