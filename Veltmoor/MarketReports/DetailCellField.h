#pragma once

#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "platform/ui/Label.h"

#include <QJsonValue>

#include <memory>

namespace platform {
class Layer;
}

// A label of a detail-list row showing one field of a hit in capitals: prices in whole dollars, areas in
// ft², the address tidied with its first ordinal suffix raised. Some fields join further values of the
// same hit (the price with its price per foot, the bedrooms with baths and area, …).
class DetailCellField : public platform::Label
{
    Q_OBJECT

public:
    explicit DetailCellField(QWidget* parent = nullptr);
    DetailCellField(const QString& field, bool leftBorder, QWidget* parent = nullptr);

    // The hit field shown, a field name of DetailQueryField.
    QString field;
    // The list counts rentals: an asking price is a month's rent and reads "/MO".
    bool pricesAreRent = false;
    // A thin gray divider along the left edge next to a value, the text inset 5 points from both sides.
    bool leftBorder() const { return m_leftBorder; }
    void setLeftBorder(bool leftBorder);

    void setup();
    void addBorder();
    void clearBorder();
    // Without leading and trailing "|" and blanks.
    static QString trimPipes(const QString& text);
    // `value` is the hit's value under `field` (undefined when the hit lacks it).
    void format(const QJsonValue& value, const ChartDetailListItem& hit);
    // The text the rules give, before upper-casing (for the address, the tidied address with its unit).
    QString formattedText(const QJsonValue& value, const ChartDetailListItem& hit) const;

    // The label's attributed text; every write recolours the divider (gray next to a value, white
    // next to nothing).
    void setAttributedText(const platform::AttributedString& text);

    // The divider: one layer per label, recoloured (never stacked).
    std::shared_ptr<platform::Layer> borderLayer() const { return m_border; }

protected:
    void layoutSubviews() override;

private:
    void drawBorder(const QColor& color);
    bool m_leftBorder = false;
    std::shared_ptr<platform::Layer> m_border;
};
