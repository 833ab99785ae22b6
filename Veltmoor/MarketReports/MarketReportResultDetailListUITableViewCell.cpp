/*
 * Builds and fills the rows of the detail lists from one static table of layouts. make() looks up
 * a layout by its reuse identifier and has addLine() create one container per line with one label
 * per field, recorded with their weights in m_lines. display() then writes a hit into the labels,
 * which it finds by walking the widget tree, while layoutSubviews() works from m_lines to share
 * out height and width. A field name in the table therefore has to be one that
 * ChartDetailListItemKey knows, or its label is passed over.
 */
#include "Veltmoor/MarketReports/MarketReportResultDetailListUITableViewCell.h"

#include "Veltmoor/MarketReports/DetailCellField.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"

namespace {

using Fields = QList<QList<std::pair<QString, double>>>;

// What each layout shows, line by line: the address first, the further labels side by side.
const QHash<QString, Fields>& layouts()
{
    using Cell = MarketReportResultDetailListUITableViewCell;
    // The numbers are relative weights within one line, not points. Address 4 beside property_type
    // 1 gives them 80% and 20% of the line, and a field alone on its line takes the full width
    // whatever its weight.
    static const QHash<QString, Fields> table {
        { Cell::PropertyPropertyCellId,
            { { { "address", 4 }, { "property_type", 1 } }, { { "listing_price", 3 }, { "num_bedrooms", 3 } },
                { { "neighborhood", 2 }, { "unit_number", 1 }, { "listing_price_per_br", 2 },
                    { "adjusted_price_per_sqft", 2 } } } },
        { Cell::PropertyHouseCellId,
            { { { "address", 1 } }, { { "listing_price", 3 }, { "width", 3 } },
                { { "year_built", 3 }, { "num_baths", 1 }, { "listing_price_per_sqft", 2 },
                    { "adjusted_price_per_br", 2 } } } },
        { Cell::HistoricalHistoricalCellId,
            { { { "address", 4 }, { "apartment_number", 1 } },
                { { "sale_date", 4 }, { "above_area_square_ft", 2 }, { "property_type_code", 1.5 } } } },
        { Cell::HistoricalHouseCellId,
            { { { "address", 1 } }, { { "sale_date", 1 } },
                { { "sale_price", 2 }, { "sale_price_per_sqft", 2 }, { "year_last_altered", 2 } } } },
        { Cell::HouseHouseCellId,
            { { { "address", 1 } }, { { "width", 3 }, { "year_built", 3 }, { "property_type_code", 1.2 } } } },
    };
    return table;
}

} // namespace

const QStringList& MarketReportResultDetailListUITableViewCell::layoutIdentifiers()
{
    static const QStringList ids { PropertyPropertyCellId, PropertyHouseCellId, HistoricalHistoricalCellId,
        HistoricalHouseCellId, HouseHouseCellId };
    return ids;
}

MarketReportResultDetailListUITableViewCell::MarketReportResultDetailListUITableViewCell(
    const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

MarketReportResultDetailListUITableViewCell* MarketReportResultDetailListUITableViewCell::make(const QString& identifier)
{
    auto* cell = new MarketReportResultDetailListUITableViewCell(identifier);
    cell->setBackgroundColor(Qt::white);
    // An identifier missing from the table yields an empty list here, so the result is a row
    // without labels.
    for (const auto& line : layouts().value(identifier))
        cell->addLine(line);
    return cell;
}

void MarketReportResultDetailListUITableViewCell::addLine(const QList<std::pair<QString, double>>& fields)
{
    Line line;
    // Each line sits in its own container, so the labels are found however deep they are placed.
    auto* container = new platform::View(contentView());
    for (const auto& [name, weight] : fields) {
        const bool first = line.labels.isEmpty();
        auto* label = new DetailCellField(name, !first, container);
        const bool address = name == QLatin1String("address");
        label->setFont(address ? UIFont::semiBoldFont(13) : UIFont::regularFont(11));
        label->setTextColor(address ? QColor(0x21, 0x1F, 0x20) : UIColor::gray96());
        label->setAccessibilityIdentifier(QStringLiteral("detailField:") + name);
        line.labels.append(label);
        line.weights.append(weight);
    }
    m_lines.append(line);
}

// Walks the tree afresh from the cell itself on each call, so the result does not depend on
// m_lines.
QList<DetailCellField*> MarketReportResultDetailListUITableViewCell::fieldLabels()
{
    return recursiveFlatMap<QWidget*, DetailCellField*>(
        this, [](QWidget* node) -> std::optional<DetailCellField*> {
            if (auto* label = qobject_cast<DetailCellField*>(node))
                return label;
            return std::nullopt;
        },
        [](QWidget* node) {
            // children() also returns objects that are not widgets, so those are filtered out
            // before the walk goes deeper.
            QList<QWidget*> children;
            for (QObject* child : node->children()) {
                if (auto* widget = qobject_cast<QWidget*>(child))
                    children.append(widget);
            }
            return children;
        });
}

void MarketReportResultDetailListUITableViewCell::display(const ChartDetailListItem& hit)
{
    for (DetailCellField* label : fieldLabels()) {
        const auto key = ChartDetailListItemKey::fromRawValue(label->field);
        if (!key)
            continue;
        // A field the hit lacks is still formatted, as Undefined. Skipping it would leave the text
        // of the hit a reused row showed before.
        label->format(hit.row.contains(*key) ? hit.value(*key) : QJsonValue(QJsonValue::Undefined), hit);
    }
}

void MarketReportResultDetailListUITableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    if (m_lines.isEmpty())
        return;
    constexpr double side = 16;
    // Six points stay free above and below the lines. A content height of 75 with three lines
    // gives (75 - 12) / 3 = 21 points a line, and 54 with two lines gives 21 as well.
    const double lineHeight = (bounds.height() - 12) / double(m_lines.size());
    double y = 6;
    for (const Line& line : m_lines) {
        double total = 0;
        for (double weight : line.weights)
            total += weight;
        const double width = bounds.width() - 2 * side;
        if (!line.labels.isEmpty() && line.labels.first())
            if (auto* container = qobject_cast<platform::View*>(line.labels.first()->parentWidget()))
                container->setFrame(QRectF(side, y, width, lineHeight));
        double x = 0;
        for (int i = 0; i < line.labels.size(); ++i) {
            // With a content width of 320 the line has 288 points, so weights 4 and 1 become 230.4
            // and 57.6.
            const double share = total > 0 ? width * line.weights.at(i) / total : 0;
            if (line.labels.at(i))
                line.labels.at(i)->setFrame(QRectF(x, 0, share, lineHeight));
            // Advances even when a label is gone, so the labels after it keep their columns.
            x += share;
        }
        y += lineHeight;
    }
}
