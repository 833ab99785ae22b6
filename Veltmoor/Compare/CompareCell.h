#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>
#include <QString>

class Property;
namespace platform {
class AnchorConstraint;
class ImageView;
class Label;
class View;
} // namespace platform

// One column of the quick compare: a listing's photo with its status ribbon, address and
// neighborhood, asking price, monthly payment, type, bedrooms, bathrooms, square feet and four
// building amenities as check or cross icons. Every row sits at the same height in every column,
// so the columns read across; a row without a value shows "NA" in gray.
class CompareCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit CompareCell(QWidget* parent = nullptr);

    // Outlets, made by the cell.
    QPointer<platform::Label> addressLabel;
    QPointer<platform::ImageView> propertyImageView;
    QPointer<platform::Label> nhLabel;
    QPointer<platform::Label> askingPriceLabel;
    QPointer<platform::Label> monthlyPriceLabel;
    QPointer<platform::Label> typeLabel;
    QPointer<platform::Label> bedroomsLabel;
    QPointer<platform::Label> bathroomsLabel;
    QPointer<platform::Label> sqFtLabel;
    QPointer<platform::ImageView> doormanImageView;
    QPointer<platform::ImageView> elevatorImageView;
    QPointer<platform::ImageView> petsImageView;
    QPointer<platform::ImageView> gymImageView;
    QPointer<platform::ImageView> ribbonImageView;
    // The right divider's distance from the column's right edge: 0 on the last column, -1 on the
    // others, so neighbouring columns share one line.
    QPointer<platform::AnchorConstraint> rightDividerTrailingContraint;
    // The monthly payment's row, hidden without a positive payment.
    QPointer<platform::View> selvoPriceContainerView;

    // Writes every row from the listing; nothing of a listing shown before stays.
    void displayContentFromProperty(const Property& property);

    // The colours a numeric row is written in: black for a value, gray for "NA".
    static QColor valueColor();
    static QColor naColor();

    // Row geometry, shared with the gallery and tests.
    static constexpr double rowHeight = 40;

protected:
    void layoutSubviews() override;

private:
    // "0" becomes "NA" in gray; any other text is written as it is, in black.
    void setLabelNAValue(platform::Label* label, const QString& value);
    void setNA(platform::Label* label);

    struct Row
    {
        QPointer<platform::View> container;
        QPointer<platform::Label> caption;
        QPointer<platform::View> value;
    };
    QList<Row> m_rows;
    QPointer<platform::View> m_rightDivider;
};
