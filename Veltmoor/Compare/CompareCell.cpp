/*
 * Builds one column of a property comparison: a photo with a ribbon, the address lines and a stack
 * of captioned rows holding text or a yes/no icon. The constructor makes the views once and
 * records the rows in m_rows, whose order is their order on screen. displayContentFromProperty()
 * then fills them for a listing and asks for a layout, and layoutSubviews() places them from the
 * top down. The cell can be filled again for another listing, so each value is written or its row
 * hidden whether or not the listing has it.
 */
#include "Veltmoor/Compare/CompareCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Localization.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

constexpr double sidePadding = 8;
// The photo's height as a share of the column's width: a column 200 wide gets a photo 124 high.
constexpr double photoRatio = 0.62;

// Gives a null image when the asset can't be found, so callers need no check of their own.
QImage placeholderImage()
{
    return UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
}

platform::Label* makeLabel(QWidget* parent, const QFont& font, const QColor& color)
{
    auto* label = new platform::Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

} // namespace

QColor CompareCell::valueColor()
{
    return Qt::black;
}

QColor CompareCell::naColor()
{
    // The platform's standard gray text.
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

CompareCell::CompareCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    platform::View* content = contentView();
    content->setBackgroundColor(Qt::white);

    propertyImageView = new platform::ImageView(content);
    propertyImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    // Aspect fill lets a photo of other proportions spill over its frame, so it has to be clipped.
    propertyImageView->setClipsToBounds(true);
    propertyImageView->setAccessibilityIdentifier(QStringLiteral("comparePhoto"));
    // Made after the photo so that it stacks above it, as Qt draws later siblings on top.
    ribbonImageView = new platform::ImageView(content);
    ribbonImageView->setContentMode(platform::ContentMode::topLeft);

    addressLabel = makeLabel(content, Constants::Fonts::semiBoldFont(13), QColor(0x2b, 0x2d, 0x3a));
    addressLabel->setAccessibilityIdentifier(QStringLiteral("compareAddress"));
    nhLabel = makeLabel(content, Constants::Fonts::regularFont(11), Constants::Colors::gray96());

    const QFont valueFont = Constants::Fonts::semiBoldFont(14);
    const QFont captionFont = Constants::Fonts::regularFont(10);
    // Appends a row, so the order of the calls below sets the order on screen. The value view
    // starts as a child of the content view and moves into the row's container here, which makes
    // the frame it gets in layoutSubviews() relative to the row. The container is returned for
    // callers that need to hide the whole row.
    auto addRow = [&](const QString& caption, platform::View* value) {
        auto* container = new platform::View(content);
        auto* title = makeLabel(container, captionFont, Constants::Colors::labelGrayColor());
        title->setText(caption);
        value->setParent(container);
        auto* line = new platform::View(container);
        line->setBackgroundColor(QColor(96, 96, 96, 64));
        // The row record has no field for the line; layoutSubviews() finds it by this name, so the
        // two strings must match.
        line->setObjectName(QStringLiteral("separator"));
        m_rows.append({ container, title, value });
        return container;
    };
    auto valueLabel = [&] { return makeLabel(content, valueFont, valueColor()); };
    auto amenityIcon = [&] {
        auto* icon = new platform::ImageView(content);
        icon->setContentMode(platform::ContentMode::center);
        return icon;
    };

    askingPriceLabel = valueLabel();
    addRow(QStringLiteral("ASKING PRICE"), askingPriceLabel);
    monthlyPriceLabel = valueLabel();
    // Kept because this row is hidden for listings without a monthly payment.
    selvoPriceContainerView = addRow(QStringLiteral("MONTHLY"), monthlyPriceLabel);
    typeLabel = valueLabel();
    typeLabel->setAdjustsFontSizeToFitWidth(true);
    // A long type name may shrink from 14 points to about 9.1 before it no longer fits.
    typeLabel->setMinimumScaleFactor(0.65);
    addRow(QStringLiteral("TYPE"), typeLabel);
    bedroomsLabel = valueLabel();
    addRow(QStringLiteral("BEDROOMS"), bedroomsLabel);
    bathroomsLabel = valueLabel();
    addRow(QStringLiteral("BATHROOMS"), bathroomsLabel);
    sqFtLabel = valueLabel();
    addRow(QStringLiteral("SQ FT"), sqFtLabel);
    doormanImageView = amenityIcon();
    addRow(QStringLiteral("DOORMAN"), doormanImageView);
    elevatorImageView = amenityIcon();
    addRow(QStringLiteral("ELEVATOR"), elevatorImageView);
    petsImageView = amenityIcon();
    addRow(QStringLiteral("PETS"), petsImageView);
    gymImageView = amenityIcon();
    addRow(QStringLiteral("GYM"), gymImageView);

    // The right divider follows its constraint; everything else is placed in layoutSubviews().
    using A = platform::AnchorConstraint::Attribute;
    using R = platform::AnchorConstraint::Relation;
    m_rightDivider = new platform::View(content);
    m_rightDivider->setBackgroundColor(QColor(96, 96, 96, 64));
    rightDividerTrailingContraint
        = platform::AnchorConstraint::make(m_rightDivider, A::right, R::equal, content, A::right);
    platform::AnchorConstraint::make(m_rightDivider, A::top, R::equal, content, A::top);
    platform::AnchorConstraint::make(m_rightDivider, A::bottom, R::equal, content, A::bottom);
    platform::AnchorConstraint::make(m_rightDivider, A::width, R::equal, nullptr, A::notAnAttribute, 1, 1);
}

// At a width of 200 the photo ends at 124, the address starts at 134, the neighborhood at 152 and
// the first row at 176. Rows then follow at steps of rowHeight. A hidden row still takes its step,
// so the rows below MONTHLY stay where they are when it is hidden.
void CompareCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double width = bounds.width();
    const double photoHeight = std::round(width * photoRatio);
    propertyImageView->setFrame(QRectF(0, 0, width, photoHeight));
    const QImage ribbon = ribbonImageView->image();
    // The ribbon keeps its image's own size instead of scaling with the column, so a new image
    // needs a new layout; with no image the frame is empty.
    ribbonImageView->setFrame(QRectF(QPointF(0, 0), ribbon.isNull() ? QSizeF(0, 0) : QSizeF(ribbon.size())));
    double y = photoHeight + 10;
    addressLabel->setFrame(QRectF(sidePadding, y, width - 2 * sidePadding, 18));
    y += 18;
    nhLabel->setFrame(QRectF(sidePadding, y, width - 2 * sidePadding, 16));
    y += 24;
    for (const Row& row : std::as_const(m_rows)) {
        // A row whose container is gone is passed over without advancing y, so the next one takes
        // its place.
        if (!row.container)
            continue;
        row.container->setFrame(QRectF(0, y, width, rowHeight));
        row.caption->setFrame(QRectF(sidePadding, 2, width - 2 * sidePadding, 13));
        row.value->setFrame(QRectF(sidePadding, 15, width - 2 * sidePadding, 22));
        for (QObject* child : row.container->children()) {
            // The cast relies on this name being given to platform::View objects alone, as addRow
            // does.
            if (child->objectName() == QLatin1String("separator"))
                static_cast<platform::View*>(child)->setFrame(
                    QRectF(sidePadding, rowHeight - 1, width - 2 * sidePadding, 1));
        }
        y += rowHeight;
    }
    // The row containers span the full width and would cover the divider if they were stacked
    // above it.
    m_rightDivider->raise();
}

// Compares with the exact text "0": an empty string or "0.0" is shown as it is. Both branches set
// the colour, because the label may still be gray or black from the listing before.
void CompareCell::setLabelNAValue(platform::Label* label, const QString& value)
{
    if (value == QLatin1String("0")) {
        setNA(label);
        return;
    }
    label->setText(value);
    label->setTextColor(valueColor());
}

void CompareCell::setNA(platform::Label* label)
{
    label->setText(platform::localized(QStringLiteral("NA"), QStringLiteral("NA")));
    label->setTextColor(naColor());
}

void CompareCell::displayContentFromProperty(const Property& property)
{
    ShortCurrencyFormatter formatter;

    // Photo.
    propertyImageView->setImage(placeholderImage());
    // Without a URL the placeholder set just above stays, so the photo of the previous listing
    // doesn't linger.
    if (property.mainImgURL)
        ImageViewExtension::sd_setImageWithURLWithFade(propertyImageView, *property.mainImgURL, placeholderImage());

    // Ribbon.
    ribbonImageView->setImage(property.shownStatus().bannerImage().value_or(QImage()));
    ribbonImageView->setAccessibilityIdentifier(property.shownStatus().accessibilityIdentifier());

    // Address and neighborhood; a listing without an address shows an empty line.
    UILabelExtension::setSuperscriptedText(
        addressLabel, property.address ? std::optional<QString>(property.address->toUpper()) : std::nullopt);
    nhLabel->setText(property.neighborhood ? property.neighborhood->toUpper() : QString());

    // The price's caption and amount in the words of the listing's kind: a rental's column reads MONTHLY RENT.
    askingPriceLabel->setText(property.withPricePeriod(formatter.string(property.price.toDouble()).value_or(QString())));
    // Rows carry no key, so the price row is recognised by the label it holds.
    for (const Row& row : std::as_const(m_rows))
        if (row.value == askingPriceLabel && row.caption)
            row.caption->setText(property.priceCaption());

    // A missing, zero or negative payment hides the whole row instead of showing NA.
    if (property.monthlyPayment && property.monthlyPayment->toDouble() > 0) {
        setLabelNAValue(monthlyPriceLabel, formatter.string(property.monthlyPayment->toDouble()).value_or(QString()));
        selvoPriceContainerView->setHidden(false);
    } else {
        selvoPriceContainerView->setHidden(true);
    }

    SimpleDecimalFormatter area;
    area.setMaximumFractionDigits(0);
    // A missing area counts as 0 and a failed format falls back to "0"; setLabelNAValue() turns
    // that text into NA.
    setLabelNAValue(sqFtLabel, area.string(double(property.sqft.value_or(0))).value_or(QStringLiteral("0")));

    // A listing without a count shows "NA", never the count of the listing the column showed before.
    if (property.baths) {
        const double baths = *property.baths;
        // A whole count loses its decimals, 2.0 becoming "2", while 2.5 goes through the fraction
        // replacement as "2.5". A count of 0 becomes "0" and so ends up as NA.
        const QString text = std::fmod(baths, 1.0) != 0
            ? StringExtension::stringByReplacingQuarterFractions(QString::number(baths))
            : QString::number(qint64(baths));
        setLabelNAValue(bathroomsLabel, text);
    } else {
        setNA(bathroomsLabel);
    }
    if (property.beds)
        setLabelNAValue(bedroomsLabel, QString::number(*property.beds));
    else
        setNA(bedroomsLabel);
    // Has to follow the block above, where 0 beds has already become a gray NA; the colour is
    // therefore set back along with the text. A listing with a town house code, or with no type
    // code at all, keeps the NA.
    if (property.propertyTypeCode && property.beds && *property.beds == 0
        && !Constants::townHouseCodes().contains(int(*property.propertyTypeCode))) {
        bedroomsLabel->setTextColor(valueColor());
        bedroomsLabel->setText(platform::localized(QStringLiteral("Studio"), QStringLiteral("Studio")));
    }

    // A missing type leaves the line empty, unlike the counts, which show NA.
    typeLabel->setText(property.propertyType.value_or(QString()));

    const QImage yes = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::Checkmark).value_or(QImage());
    const QImage no = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::X).value_or(QImage());
    doormanImageView->setImage(property.buildingDoorman ? yes : no);
    elevatorImageView->setImage(property.buildingElevator ? yes : no);
    // Pets is an optional value: not known looks the same as not allowed.
    petsImageView->setImage(property.buildingPets.value_or(false) ? yes : no);
    gymImageView->setImage(property.buildingGym ? yes : no);
    // The ribbon's frame depends on the image just set, so the cell must be laid out again.
    setNeedsLayout();
}
