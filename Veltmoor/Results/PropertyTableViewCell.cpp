/*
 * Builds and fills the sliding card that shows a listing or a building in the results list. The
 * views are made by a builder registered once under a nib name; awakeFromNib() runs it for each
 * cell and then sets the fonts, so it must come before either appearance method. The layout is
 * computed by hand from the row's size, with the action strips behind a front view that slides
 * aside. Because cells are reused, the two appearance methods undo each other's hiding and
 * prepareForReuse() closes the card and stops its photo.
 */
#include "Veltmoor/Results/PropertyTableViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/core/Localization.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace {

// The builder is registered under this name, while awakeFromNib() loads by the constant in
// Constants::NibNames; the two must stay equal.
const QString nibName = QStringLiteral("PropertyTableViewCell");

// A font that cannot be found leaves the label with the one it has.
void applyFont(platform::Label* label, const std::optional<QFont>& font)
{
    if (label && font)
        label->setFont(*font);
}

// The card's layout: the photo at the left, the texts beside it, the strips behind the front view.
class CardContent : public platform::View
{
public:
    // The owner may be null, when the builder is run for something other than this cell, and the
    // guarded pointer also becomes null if the cell goes first.
    explicit CardContent(PropertyTableViewCell* owner)
        : m_owner(owner)
    {
    }

protected:
    // Lays the card out from the content's own bounds, so it also follows a resize of the content
    // alone.
    void layoutSubviews() override
    {
        if (m_owner)
            m_owner->layoutCard(bounds());
    }

private:
    QPointer<PropertyTableViewCell> m_owner;
};

// Colours one action strip and adds its caption. The caption's fixed width of 100 matches the
// strip width in layoutCard(), so change both together.
platform::Label* strip(platform::View* container, const QString& text, const QColor& colour)
{
    container->setBackgroundColor(colour);
    auto* label = new platform::Label(text, container);
    label->setTextColor(Qt::white);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setGeometry(0, 0, 100, 40);
    return label;
}

} // namespace

// Registers the builder, which runs once for each cell loaded. It creates the views as locals,
// then stores them in the owner's fields, and returns the content for the loader to place.
void PropertyTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(nibName, [](QObject* ownerObject) -> QWidget* {
        // Any other kind of owner gives null here, and the builder then returns an empty content
        // view.
        auto* owner = qobject_cast<PropertyTableViewCell*>(ownerObject);
        auto* content = new CardContent(owner);
        if (!owner)
            return content;
        auto* background = new platform::View(content);
        background->setBackgroundColor(UIColor::paleGrey());
        auto* container = new platform::View(content);
        auto* compare = new platform::View(container);
        owner->quickCompareText = strip(compare, QStringLiteral("COMPARE"), UIColor::tradewindLight());
        auto* compareIcon = new platform::ImageView(compare);
        compareIcon->setImage(UIImage::named(QStringLiteral("compare_untinted")).value_or(QImage()));
        compareIcon->setHighlightedImage(UIImage::named(QStringLiteral("compare_tinted")).value_or(QImage()));
        auto* compareSeparator = new platform::View(compare);
        auto* discussions = new platform::View(container);
        owner->discussionsText = strip(discussions, QStringLiteral("DISCUSS"), UIColor::darkBlue77());
        auto* discussionsSeparator = new platform::View(discussions);
        auto* tags = new platform::View(container);
        owner->tagsText = strip(tags, QStringLiteral("TAGS"), UIColor::gray96());

        // Made after the background and the strips, so it is stacked above them and covers the
        // strips until it slides.
        auto* front = new platform::View(content);
        front->setBackgroundColor(Qt::white);
        auto* photo = new platform::ImageView(front);
        photo->setContentMode(platform::ContentMode::scaleAspectFill);
        // A photo scaled to fill can be larger than its frame; clipping keeps it off the texts.
        photo->setClipsToBounds(true);
        auto* ribbon = new platform::ImageView(front);
        auto* address = new platform::Label(front);
        auto* neighborhood = new platform::Label(front);
        neighborhood->setTextColor(UIColor::gray96());
        auto* priceArea = new platform::View(front);
        auto* price = new platform::Label(priceArea);
        price->setGeometry(0, 0, 120, 24);
        auto* avgPrice = new platform::Label(priceArea);
        avgPrice->setGeometry(124, 0, 100, 24);
        auto* info = new platform::Label(front);
        info->setTextColor(UIColor::gray96());
        auto* buildingInfo = new platform::View(front);
        auto* listingsCount = new platform::Label(buildingInfo);
        listingsCount->setGeometry(0, 0, 30, 18);
        auto* listings = new platform::Label(buildingInfo);
        listings->setGeometry(34, 0, 150, 18);
        auto* openHouse = new platform::View(front);
        // Black at 191 of 255, about 75 % opaque, so the photo or card behind shows through a
        // little.
        openHouse->setBackgroundColor(QColor(0, 0, 0, 191));
        auto* openHouseText = new VeltmoorLabel(openHouse);
        openHouseText->setGeometry(4, 0, 160, 20);
        auto* exclusive = new platform::View(front);
        exclusive->setBackgroundColor(UIColor::tradewindLight());
        auto* exclusiveText = new VeltmoorLabel(exclusive);
        exclusiveText->setGeometry(4, 0, 160, 20);

        owner->m_background = background;
        owner->m_container = container;
        owner->quickCompareContainer = compare;
        owner->quickCompareIcon = compareIcon;
        owner->quickCompareBottomSeparator = compareSeparator;
        owner->discussionsContainer = discussions;
        owner->discussionsContainerBottomSeparator = discussionsSeparator;
        owner->tagsContainer = tags;
        // layoutCard() takes this field as the sign that the card is built.
        owner->m_slideableView = front;
        owner->propertyImageView = photo;
        owner->ribbonImageView = ribbon;
        owner->addressLabel = address;
        owner->neighborhoodLabel = neighborhood;
        owner->priceLabelContainer = priceArea;
        owner->priceLabel = price;
        owner->avgPriceLabel = avgPrice;
        owner->basicInfoLabel = info;
        owner->buildingInfoContainer = buildingInfo;
        owner->listingsCountLabel = listingsCount;
        owner->listingsText = listings;
        owner->openHouseContainer = openHouse;
        owner->openHouseLabel = openHouseText;
        owner->exclusiveContainer = exclusive;
        owner->exclusiveLabel = exclusiveText;
        return content;
    });
}

// An empty identifier is replaced by the class's own, so the cell can still be reused. No views
// exist yet after this; awakeFromNib() creates them.
PropertyTableViewCell::PropertyTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(
        reuseIdentifier.isEmpty() ? Constants::CellIdentifiers::PropertyTableViewCellIdentifier : reuseIdentifier,
        parent)
    , m_placeholderImage(UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()))
    , m_minX(UIConstants::PropertyCell::MinX())
{
}

// For cells made in code: it does the loading step that the constructor leaves out, so the result
// is ready to be filled.
PropertyTableViewCell* PropertyTableViewCell::make()
{
    auto* cell = new PropertyTableViewCell;
    cell->awakeFromNib();
    return cell;
}

void PropertyTableViewCell::awakeFromNib()
{
    // The first cell registers the builder and later ones find it there.
    if (!platform::NibRegistry::shared().contains(nibName))
        registerNib();
    // This fills the label fields, so the fonts and colours below must come after it.
    UIViewExtension::loadNib(this, contentView(), Constants::NibNames::PropertyTableViewCell);
    applyFont(addressLabel, UIConstants::PropertyCell::Font::Address());
    applyFont(neighborhoodLabel, UIConstants::PropertyCell::Font::Neighborhood());
    applyFont(basicInfoLabel, UIConstants::PropertyCell::Font::BasicInfo());
    applyFont(listingsCountLabel, UIConstants::PropertyCell::Font::ListingsCount());
    applyFont(listingsText, UIConstants::PropertyCell::Font::ListingsCountText());
    applyFont(priceLabel, UIConstants::PropertyCell::Font::Price());
    applyFont(avgPriceLabel, UIConstants::PropertyCell::Font::PriceText());
    applyFont(quickCompareText, UIConstants::PropertyCell::Font::ButtonText());
    applyFont(discussionsText, UIConstants::PropertyCell::Font::PriceText());
    applyFont(tagsText, UIConstants::PropertyCell::Font::PriceText());
    openHouseLabel->setFontColor(Qt::white);
    exclusiveLabel->setFontColor(Qt::white);
}

// The base class goes first, so the content view has its new size when the card is laid out from
// it.
void PropertyTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    layoutCard(contentView()->bounds());
}

// Places everything from the row's size. For a row of 375 by 140 the photo is 120 high and 156
// wide, the texts start at 176 and are 189 wide, and each strip is about 46.7 high. It may be
// called before the views exist, and then does nothing.
void PropertyTableViewCell::layoutCard(const QRectF& bounds)
{
    PropertyTableViewCell* cell = this;
    if (!slideableView())
        return;
    const QRectF b = bounds;
    const double w = b.width();
    const double h = b.height();
    cell->background()->setFrame(b);
    cell->container()->setFrame(QRectF(w - 100, 0, 100, h));
    const double third = h / 3;
    // The strips are placed inside their container, so they start at x 0 although the container
    // sits at the row's right edge.
    cell->quickCompareContainer->setFrame(QRectF(0, 0, 100, third));
    cell->discussionsContainer->setFrame(QRectF(0, third, 100, third));
    cell->tagsContainer->setFrame(QRectF(0, 2 * third, 100, third));
    // The front view keeps its x (it slides); only its size follows the row.
    const QRectF front = cell->slideableView()->frame();
    cell->slideableView()->setFrame(QRectF(front.x(), 0, w, h));
    const double photo = h - 20;
    cell->propertyImageView->setFrame(QRectF(10, 10, photo * 1.3, photo));
    cell->ribbonImageView->setFrame(QRectF(10, 10, 60, 60));
    const double textX = 20 + photo * 1.3;
    // In a very narrow row the photo leaves no room; the texts then get width 0 rather than a
    // negative one.
    const double textWidth = std::max(0.0, w - textX - 10);
    cell->addressLabel->setFrame(QRectF(textX, 10, textWidth, 20));
    cell->neighborhoodLabel->setFrame(QRectF(textX, 32, textWidth, 16));
    cell->priceLabelContainer->setFrame(QRectF(textX, 50, textWidth, 24));
    cell->basicInfoLabel->setFrame(QRectF(textX, 76, textWidth, 16));
    // Shares its place with the basic info line; the appearance methods show one and hide the
    // other.
    cell->buildingInfoContainer->setFrame(QRectF(textX, 76, textWidth, 18));
    // The two badges split the text width with a gap of 4: at a width of 189 this one takes 90.5
    // and the next starts 94.5 in.
    cell->openHouseContainer->setFrame(QRectF(textX, h - 30, textWidth / 2 - 4, 20));
    cell->exclusiveContainer->setFrame(QRectF(textX + textWidth / 2, h - 30, textWidth / 2, 20));
}

void PropertyTableViewCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    // A row left open must not come back open for another item, and it closes without an animation
    // since it is not the old item any more.
    if (m_slideableView)
        closeWithoutAnimation(m_slideableView->frame());
    // Without this a slow photo of the former item could arrive later and appear in the reused
    // row.
    propertyImageView->cancelImageLoad();
    propertyImageView->setImage(QImage());
}

// Replaces all recognisers on the cell with one new pan, so calling it again for a reused row does
// not make a drag count twice. Recognisers added by others are removed too.
void PropertyTableViewCell::setUpGestureRecognition()
{
    if (!m_slideableView)
        return;
    for (platform::GestureRecognizer* recognizer : gestureRecognizers())
        removeGestureRecognizer(recognizer);
    auto* pan = new platform::PanGestureRecognizer;
    // The target holds a plain pointer to the cell, so the recogniser must not outlive it.
    pan->addTarget([this, pan](platform::GestureRecognizer&) { panGestureDetected(pan); });
    pan->setMaximumNumberOfTouches(1);
    // The row's pan and the list's scrolling are recognised together.
    pan->setRecognizesSimultaneously(true);
    addGestureRecognizer(pan);
}

void PropertyTableViewCell::panGestureDetected(platform::PanGestureRecognizer* recognizer)
{
    // The pan runs alongside the list's scrolling, so this check is what keeps a row still while
    // the list moves. Without a delegate the scrolling cannot be asked about, and the drag is
    // ignored as well.
    if (!delegate || delegate->tableViewIsScrolling())
        return;
    slideableViewDragged(recognizer, this);
}

// The limit depends on the state. With a pullDistance of 50, say, and a front view 375 wide, it is
// 325 while the row is not open, and 50 past m_minX once it is. A missing front view counts as
// width 0.
double PropertyTableViewCell::pointOfNoReturn() const
{
    if (m_state == State::open)
        return m_minX + pullDistance;
    return (m_slideableView ? m_slideableView->frame().width() : 0) - pullDistance;
}

// Fills the row from a listing. Each view that setUpAppearanceForBuilding() hides or fills is set
// here too; a view added to one method needs its counterpart in the other.
void PropertyTableViewCell::setUpAppearanceForProperty(const Property& property)
{
    priceLabelContainer->setHidden(false);
    quickCompareBottomSeparator->setHidden(false);
    quickCompareContainer->setHidden(false);
    buildingInfoContainer->setHidden(true);
    basicInfoLabel->setHidden(false);

    // A reused row shows nothing of the item it showed before.
    if (property.address) {
        // The label shows capitals, while the accessibility identifier keeps the address as
        // stored.
        UILabelExtension::setSuperscriptedText(addressLabel, property.address->toUpper());
        addressLabel->setAccessibilityIdentifier(QStringLiteral("ADDRESS: ") + *property.address);
    } else {
        UILabelExtension::setSuperscriptedText(addressLabel, std::nullopt);
        addressLabel->setAccessibilityIdentifier(QStringLiteral("ADDRESS: NONE"));
    }
    if (property.neighborhood) {
        UILabelExtension::setScaledText(neighborhoodLabel, property.neighborhood->toUpper());
        neighborhoodLabel->setAccessibilityIdentifier(QStringLiteral("NEIGHBORHOOD: ") + *property.neighborhood);
    } else {
        UILabelExtension::setScaledText(neighborhoodLabel, std::nullopt);
        neighborhoodLabel->setAccessibilityIdentifier(QStringLiteral("NEIGHBORHOOD: NONE"));
    }
    UILabelExtension::setScaledText(priceLabel, m_currencyFormatter.string(property.price));
    priceLabel->setAccessibilityIdentifier(QStringLiteral("PRICE: ") + property.price.toString());
    // Emptied for a sale, which also removes the average price caption a building may have left.
    avgPriceLabel->setText(property.isRental ? QStringLiteral("PER MONTH") : QString());

    const QString info = ListingViewModel::basicInfoText(property);
    UILabelExtension::setSqftSuperscriptedText(basicInfoLabel, info);
    basicInfoLabel->setAccessibilityIdentifier(QStringLiteral("INFO: ") + info);

    // The highlighted picture is the tinted one, so the icon shows whether the listing is marked
    // for comparison.
    quickCompareIcon->setHighlighted(property.toCompare);
    if (property.mainImgURL)
        ImageViewExtension::sd_setImageWithURLWithFade(propertyImageView, *property.mainImgURL,
            UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()));
    else
        propertyImageView->setImage(m_placeholderImage);

    // A status without a banner gives an empty image, which clears the ribbon of the item shown
    // before.
    ribbonImageView->setImage(property.shownStatus().bannerImage().value_or(QImage()));
    ribbonImageView->setAccessibilityIdentifier(
        QStringLiteral("BANNER: ") + property.shownStatus().toString() + u' ' + property.objectId());

    if (const std::optional<QString> badge = property.openHouseBadge()) {
        openHouseContainer->setHidden(false);
        openHouseLabel->setText(*badge);
    } else {
        openHouseContainer->setHidden(true);
    }
    // Hidden first and shown again only when there is a text, so an old badge cannot remain.
    exclusiveContainer->setHidden(true);
    if (const std::optional<QString> exclusive = ListingViewModel::exclusiveText(property)) {
        exclusiveContainer->setHidden(false);
        exclusiveLabel->setText(*exclusive);
    }
}

// Fills the row from a building: no compare strip, ribbon or badges, and the listings count in
// place of the basic info line. The discussion and tag strips are left as they are.
void PropertyTableViewCell::setUpAppearanceForBuilding(const Building& building)
{
    quickCompareBottomSeparator->setHidden(true);
    quickCompareContainer->setHidden(true);
    buildingInfoContainer->setHidden(false);
    basicInfoLabel->setHidden(true);
    ribbonImageView->setImage(QImage());

    // The name comes first, then the address; with neither, the label is cleared.
    const std::optional<QString> name = building.displayName ? building.displayName : building.displayAddress;
    UILabelExtension::setSuperscriptedText(addressLabel, name ? std::optional<QString>(name->toUpper()) : std::nullopt);
    if (building.sectionOfNeighborhood)
        UILabelExtension::setScaledText(neighborhoodLabel, building.sectionOfNeighborhood->toUpper());
    else
        neighborhoodLabel->setText(platform::localized(QStringLiteral("NA"), QStringLiteral("NA")));

    const std::optional<QString> price = m_currencyFormatter.string(building.averageSalePrice);
    // An average of 0 would read as a real price, so the whole price area is hidden unless the
    // amount is above zero and could be formatted.
    if (price && building.averageSalePrice > 0) {
        priceLabelContainer->setHidden(false);
        UILabelExtension::setScaledText(priceLabel, price);
        UILabelExtension::setScaledText(avgPriceLabel, QStringLiteral(" AVG PRICE"));
    } else {
        priceLabelContainer->setHidden(true);
        avgPriceLabel->setText(QString());
    }

    const qint64 count = building.activeSalesCount;
    // The number is shown in full, but pluralize takes an int, so the count is capped at INT_MAX
    // for it. Without active listings both labels are emptied, not left with the last item's text.
    if (count > 0) {
        listingsCountLabel->setText(QString::number(count));
        UILabelExtension::setScaledText(listingsText,
            StringExtension::pluralize(QStringLiteral("ACTIVE LISTING"), int(std::min<qint64>(count, INT_MAX)))
                .toUpper());
    } else {
        listingsCountLabel->setText(QString());
        listingsText->setText(QString());
    }

    // Set before the address of the photo is known, so a building without one shows the
    // placeholder and not an older photo.
    propertyImageView->setImage(m_placeholderImage);
    if (const std::optional<QUrl> url = building.mainImgURL())
        ImageViewExtension::sd_setImageWithURLWithFade(propertyImageView, *url, m_placeholderImage);
    // A reused row may still show the badges of a listing, so both are hidden here.
    exclusiveContainer->setHidden(true);
    openHouseContainer->setHidden(true);
}
