#pragma once

#include "platform/ui/TableViewCell.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// A list of amenities under a centred title: one line per amenity, its name in upper case on the
// left and a 20-point thumbnail on the right, between hairlines. Built wholly in code; the caller
// sets the title's text and the list, then calls setupAppearance().
class AmenitiesTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    struct Amenity
    {
        QString name;
        QImage thumb;
    };

    explicit AmenitiesTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::Label> titleLabel;
    std::optional<QList<Amenity>> amenities;

    // The row height a list needs: next to nothing when empty, else 99 for one and 45 more for each other.
    static double cellHeightForAmenities(const QList<Amenity>& amenities);

    // Rebuilds the content from `amenities`; `noTopLine` leaves out the hairline across the top.
    void setupAppearance(bool noTopLine);

protected:
    void layoutSubviews() override;

private:
    struct Line
    {
        QPointer<platform::View> hairline;
        QPointer<platform::Label> label;
        QPointer<platform::ImageView> thumb;
    };
    QPointer<platform::View> m_topLine;
    QList<Line> m_lines;
};
