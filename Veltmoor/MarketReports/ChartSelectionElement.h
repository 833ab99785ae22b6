#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One chart of the market-report catalogue: the template a report tile is made from. A saved search
// stores the charts its host shows as the tiles of its visual report, each at its place in the list.
class ChartSelectionElement
{
public:
    ChartSelectionElement() = default;
    // Reads a catalogue entry; keys that are missing or of another type stay empty.
    explicit ChartSelectionElement(const QJsonObject& json);

    std::optional<qint64> id;
    QString label;
    QString category;
    QString searchIndex;
    QString chart;
    QString field;
    std::optional<qint64> script;
    std::optional<QDateTime> dateStart;
    std::optional<QDateTime> dateEnd;
    QString button;
    QString chartType;
    QString fieldY;
    bool beta = false;
    // The chart answer a chart made from this template last drew, as text.
    QString dataParam;

    // The chart's parameters as a tile request sends them (dates as "yyyy-MM-dd'T'HH:mm:ss.SSSZ").
    QJsonObject jsonParams() const;
};
