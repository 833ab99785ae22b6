#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// One page of the records behind a chart piece, as the detail query's answer gives it:
// {"title", "hits": {"total", "hits": [{"fields": {name: [value]}}]}}.
struct ChartDetailList
{
    // A malformed answer gives the empty page; title and total are read only when the answer has
    // the whole shape.
    explicit ChartDetailList(const QJsonValue& rawData = QJsonValue());

    QString title;
    qint64 total = 0;
    // One row per hit that has "fields": each field the app knows, with the first value of its list.
    QList<QJsonObject> hits;
    // The known field names of the first hit that has any.
    QStringList keys;

    // The field names the app reads, in their fixed order.
    static const QStringList& itemKeys();
};
