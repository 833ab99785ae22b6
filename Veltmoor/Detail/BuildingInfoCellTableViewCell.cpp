/*
 * Builds a building's summary card in code and fills it from a Building. The constructor creates
 * the views and then calls awakeFromNib(), which attaches the tap and rounds the photo.
 * setUpAppearance() writes the texts and decides whether the sales and rentals lines are hidden.
 * layoutSubviews() reads those hidden flags to stack the lines that are left, so the two methods
 * work together through the labels' state.
 */
#include "Veltmoor/Detail/BuildingInfoCellTableViewCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Models/Building.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "VeltmoorUtils/utils.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// Side of the square photo frame. awakeFromNib() derives the corner radius from it and
// layoutSubviews() does not set that radius again, so the photo stays round because both use this
// one size.
constexpr double photoSize = 96;

// The label is handed to `parent`, which owns it; the cell's QPointer members merely watch it.
platform::Label* makeLabel(QWidget* parent, const QFont& font, const QColor& color)
{
    auto* label = new platform::Label(QString(), parent);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

// "12 flr" → "12 FLRS": the pluraliser's text for the count, upper-cased.
QString countPart(qint64 count, const QString& word)
{
    // The printed number keeps its full 64-bit value. Only the count that picks singular or plural
    // is capped at INT_MAX, because a larger one would change its value in the cast to int.
    return StringExtension::pluralize(QString::number(count) + u' ' + word, int(std::min<qint64>(count, INT_MAX)))
        .toUpper();
}

} // namespace

BuildingInfoCellTableViewCell::BuildingInfoCellTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::BuildingInfoCellTableViewCellIdentifier, parent)
{
    platform::View* content = contentView();
    buildingImageViewOutline = new platform::View(content);
    buildingImageViewOutline->setBorderColor(UIColor::gray233());
    buildingImageViewOutline->setBorderWidth(1);
    buildingImageView = new platform::ImageView(content);
    buildingImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    buildingNameLabel = makeLabel(content, UIFont::semiBoldGloberFont(15), UIColor::gray51());
    buildingAddressLabel = makeLabel(content, UIFont::regularGloberFont(12), UIColor::gray96());
    salesLabel = makeLabel(content, UIFont::regularGloberFont(12), UIColor::gray51());
    rentalsLabel = makeLabel(content, UIFont::regularGloberFont(12), UIColor::gray51());
    storiedLabel = makeLabel(content, UIFont::regularGloberFont(11), UIColor::gray96());
    for (platform::Label* each : { buildingNameLabel.data(), buildingAddressLabel.data(), salesLabel.data(),
             rentalsLabel.data(), storiedLabel.data() })
        each->setAdjustsFontSizeToFitWidth(true);
    // Comes last because it works on buildingImageView, which has to exist by then.
    awakeFromNib();
}

void BuildingInfoCellTableViewCell::awakeFromNib()
{
    // The handler holds a guarded pointer, so a tap delivered after the cell is gone does nothing.
    QPointer<BuildingInfoCellTableViewCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->showBuildingInfo();
    }));
    buildingImageView->setFrame(QRectF(20, 37, photoSize, photoSize));
    // Half the frame's width makes a circle: 96 / 2 = 48. The frame must therefore be set first,
    // and the clipping below cuts the picture to that shape.
    buildingImageView->setCornerRadius(buildingImageView->frame().width() / 2);
    buildingImageView->setClipsToBounds(true);
}

void BuildingInfoCellTableViewCell::showBuildingInfo()
{
    if (delegate)
        delegate->showBuildingInfo();
}

std::optional<QUrl> BuildingInfoCellTableViewCell::photoURL(const Building& building)
{
    if (building.mainImgURL())
        return building.mainImgURL();
    if (!building.imageList.isEmpty())
        return building.imageList.first();
    return std::nullopt;
}

void BuildingInfoCellTableViewCell::setUpAppearance(
    const std::shared_ptr<Building>& building, ShortCurrencyFormatter& currencyFormatter)
{
    // Without a building nothing is touched, and the card keeps what it last showed.
    if (!building)
        return;
    const std::optional<QUrl> photo = photoURL(*building);
    const QImage placeholder = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
    if (photo)
        ImageViewExtension::sd_setImageWithURLWithFade(buildingImageView, *photo, placeholder, false, 0);
    else
        buildingImageView->setImage(placeholder);

    // A missing address or name becomes an empty text, which clears whatever an earlier building
    // left in the label.
    UILabelExtension::setSuperscriptedText(
        buildingAddressLabel, building->displayAddress.value_or(QString()).toUpper());
    UILabelExtension::setSuperscriptedText(buildingNameLabel, building->displayName.value_or(QString()).toUpper());

    // Gives nothing when the formatter has no text or the amount is zero or less, so the callers
    // leave the part out instead of printing an average of zero.
    auto average = [&](double amount) -> std::optional<QString> {
        const std::optional<QString> text = currencyFormatter.string(amount);
        if (!text || amount <= 0)
            return std::nullopt;
        return *text + QStringLiteral(" AVG");
    };
    // Either count brings the line up; an average alone does not. With 3 active, 1 pending and an
    // average the formatter writes as "$1.2M", the line reads "SALES: 3 ACTIVE | 1 PENDING | $1.2M
    // AVG".
    if (building->activeSalesCount > 0 || building->pendingListingsCount > 0) {
        QStringList parts;
        if (building->activeSalesCount > 0)
            parts.append(QString::number(building->activeSalesCount) + QStringLiteral(" ACTIVE"));
        if (building->pendingListingsCount > 0)
            parts.append(QString::number(building->pendingListingsCount) + QStringLiteral(" PENDING"));
        if (const std::optional<QString> text = average(building->averageAllSalesPrice))
            parts.append(*text);
        salesLabel->setText(QStringLiteral("SALES: ") + parts.join(QStringLiteral(" | ")));
        salesLabel->setHidden(false);
    } else {
        salesLabel->setHidden(true);
    }
    if (building->activeRentalsCount > 0) {
        QStringList parts { QString::number(building->activeRentalsCount) + QStringLiteral(" ACTIVE") };
        if (const std::optional<QString> text = average(building->averageRent))
            parts.append(*text);
        rentalsLabel->setText(QStringLiteral("RENTALS: ") + parts.join(QStringLiteral(" | ")));
        rentalsLabel->setHidden(false);
    } else {
        rentalsLabel->setHidden(true);
    }

    // Missing and zero values are skipped, so the dividers stand only between facts that exist. A
    // yearBuilt of 1931 adds "BUILT 1931".
    QStringList facts;
    if (building->numStories && *building->numStories > 0)
        facts.append(countPart(*building->numStories, QStringLiteral("flr")));
    if (building->numUnits && *building->numUnits > 0)
        facts.append(countPart(*building->numUnits, QStringLiteral("unit")));
    if (building->yearBuilt && *building->yearBuilt > 0)
        facts.append((QStringLiteral("built ") + QString::number(*building->yearBuilt)).toUpper());
    storiedLabel->setAttributedText(utils::stringWithDividers(facts, true));
}

void BuildingInfoCellTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    const double height = contentView()->bounds().height();
    // Centres the photo vertically: in a row 160 high, top is (160 - 96) / 2 = 32. The text lines
    // are placed from this value too, so they move with the photo.
    const double top = (height - photoSize) / 2;
    buildingImageView->setFrame(QRectF(20, top, photoSize, photoSize));
    // The ring is 3 larger than the photo on each side, 102 across, and its radius of 51 keeps it
    // a circle around the same centre.
    buildingImageViewOutline->setFrame(QRectF(17, top - 3, photoSize + 6, photoSize + 6));
    buildingImageViewOutline->setCornerRadius((photoSize + 6) / 2);
    const double x = 20 + photoSize + 18;
    // Text starts at x = 20 + 96 + 18 = 134. A cell 375 wide leaves 375 - 134 - 16 = 225; the
    // lower bound of 0 keeps a very narrow cell from giving a negative width.
    const double textWidth = std::max(0.0, width - x - 16);
    buildingNameLabel->setFrame(QRectF(x, top - 2, textWidth, 22));
    buildingAddressLabel->setFrame(QRectF(x, top + 20, textWidth, 18));
    double y = top + 44;
    for (platform::Label* line : { salesLabel.data(), rentalsLabel.data() }) {
        // A hidden line takes no room: y stays put and the next line moves up into its place.
        if (line->isHiddenView())
            continue;
        line->setFrame(QRectF(x, y, textWidth, 18));
        y += 20;
    }
    // With both lines shown y has reached top + 84 and this line follows them. With one or none, y
    // is at most top + 64 and the line rests at top + 78.
    storiedLabel->setFrame(QRectF(x, std::max(y, top + 78), textWidth, 20));
}
