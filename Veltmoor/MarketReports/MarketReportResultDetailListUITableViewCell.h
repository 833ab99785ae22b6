#pragma once

#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <functional>

class DetailCellField;

// A row of a market-report detail list: field labels placed by the row's layout, each showing one field
// of the hit. Filling the row finds the labels wherever they sit in the row.
class MarketReportResultDetailListUITableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    // The row layouts of the detail lists, by reuse identifier.
    static inline const QString PropertyPropertyCellId
        = QStringLiteral("MarketReportResultDetailListUITableViewPropertyPropertyCellId");
    static inline const QString PropertyHouseCellId
        = QStringLiteral("MarketReportResultDetailListUITableViewPropertyHouseCellId");
    static inline const QString HistoricalHistoricalCellId
        = QStringLiteral("MarketReportResultDetailListUITableViewHistoricalHistoricalCellId");
    static inline const QString HistoricalHouseCellId
        = QStringLiteral("MarketReportResultDetailListUITableViewHistoricalHouseCellId");
    static inline const QString HouseHouseCellId = QStringLiteral("MarketReportResultDetailListUITableViewHouseHouseCellId");
    static const QStringList& layoutIdentifiers();

    // A row of no layout: no labels.
    explicit MarketReportResultDetailListUITableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    // The row of the layout `identifier`, its labels in place.
    static MarketReportResultDetailListUITableViewCell* make(const QString& identifier);

    // Depth first, a node before its children.
    template<class Node, class Result>
    static QList<Result> recursiveFlatMap(Node root, const std::function<std::optional<Result>(Node)>& transform,
        const std::function<QList<Node>(Node)>& children)
    {
        QList<Result> results;
        if (const auto result = transform(root))
            results.append(*result);
        for (Node child : children(root))
            results.append(recursiveFlatMap<Node, Result>(child, transform, children));
        return results;
    }

    // The field labels of the row, depth first.
    QList<DetailCellField*> fieldLabels();
    void display(const ChartDetailListItem& hit);

protected:
    void layoutSubviews() override;

private:
    // The labels line by line, each with its share of the line's width.
    struct Line
    {
        QList<QPointer<DetailCellField>> labels;
        QList<double> weights;
    };
    QList<Line> m_lines;
    void addLine(const QList<std::pair<QString, double>>& fields);
};
