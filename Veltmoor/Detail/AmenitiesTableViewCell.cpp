/*
 * Builds a titled list of amenities, one line of views for each, and places them by hand.
 * setupAppearance() throws away the previous views, creates new ones from the list and requests a
 * layout; layoutSubviews() then gives them their frames. cellHeightForAmenities() counts with the
 * same step between lines, so a change to the spacing must keep the two in agreement.
 */
#include "Veltmoor/Detail/AmenitiesTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double step = 45;
constexpr double titleTop = 20;
constexpr double titleHeight = 24;
// The first line is measured from here: the title's centre is at 32, so the lines' centres fall at
// 77, 122 and so on.
constexpr double titleCentre = titleTop + titleHeight / 2;
constexpr double side = 24;

platform::View* hairline(QWidget* parent)
{
    auto* line = new platform::View(parent);
    line->setBackgroundColor(QColor::fromRgbF(192.0 / 255, 192.0 / 255, 192.0 / 255, 1));
    // Qt keeps a child hidden if it's added to a parent already on screen, until it's shown
    // explicitly.
    line->show();
    return line;
}

} // namespace

AmenitiesTableViewCell::AmenitiesTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    titleLabel = new platform::Label(contentView());
    titleLabel->setFont(
        UIFont::named(Constants::Fonts::GloberKernedSemiBold, 12).value_or(UIFont::systemFont(12, QFont::DemiBold)));
}

// Three amenities give 89 + 90 + 10 = 189. The last line's centre is then at 167, and the row ends
// 22 below it, as it does for any non-empty list.
double AmenitiesTableViewCell::cellHeightForAmenities(const QList<Amenity>& amenities)
{
    if (amenities.isEmpty())
        return 0.00001;
    return 89 + double(amenities.size() - 1) * step + 10;
}

void AmenitiesTableViewCell::setupAppearance(bool noTopLine)
{
    // Every call starts from an empty content view, so no line of an earlier list stays behind.
    const QObjectList children = contentView()->children();
    // Walks a copy of the child list, because deleting a child removes it from the parent's own
    // list. The title is spared, since only the constructor creates it.
    for (QObject* child : children) {
        if (child != titleLabel.data() && child->isWidgetType())
            delete child;
    }
    // The guarded pointers are null by now, but leftover entries would still each move the layout
    // down by one step.
    m_lines.clear();
    m_topLine = nullptr;
    // An unset list hides the title along with everything else, while an empty list just adds no
    // lines.
    if (!amenities) {
        contentView()->setHidden(true);
        return;
    }
    if (amenities->isEmpty())
        return;
    if (!noTopLine)
        m_topLine = hairline(contentView());
    const QFont itemFont
        = UIFont::named(Constants::Fonts::GloberKernedRegular, 9).value_or(UIFont::systemFont(9, QFont::Normal));
    for (const Amenity& amenity : *amenities) {
        Line line;
        line.hairline = hairline(contentView());
        line.label = new platform::Label(amenity.name.toUpper(), contentView());
        line.label->setFont(itemFont);
        line.label->show();
        line.thumb = new platform::ImageView(contentView());
        line.thumb->setContentMode(platform::ContentMode::scaleAspectFit);
        line.thumb->setImage(amenity.thumb);
        line.thumb->show();
        m_lines.append(line);
    }
    contentView()->setHidden(false);
    setNeedsLayout();
}

void AmenitiesTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    const double titleWidth = titleLabel->sizeThatFits(QSizeF(width, 0)).width();
    titleLabel->setFrame(QRectF((width - titleWidth) / 2, titleTop, titleWidth, titleHeight));
    if (m_topLine)
        m_topLine->setFrame(QRectF(0, 0, width, 1));
    // Each line lies a step below the one before; its hairline halfway between.
    double previousCentre = titleCentre;
    // The first pass puts the hairline at 54 and the label from 67 to 87.
    for (const Line& line : m_lines) {
        const double centre = previousCentre + step;
        if (line.hairline)
            line.hairline->setFrame(QRectF(0, previousCentre + step / 2 - 0.5, width, 1));
        // At a width of 375 the name spans 24 to 321 and the thumbnail 341 to 361, so a gap of 20
        // stays between them; on a very narrow row the name's width stops at zero.
        if (line.label)
            line.label->setFrame(QRectF(side, centre - 10, std::max(0.0, width - 2 * side - 30), 20));
        if (line.thumb)
            line.thumb->setFrame(QRectF(width - side - 10, centre - 10, 20, 20));
        previousCentre = centre;
    }
}
