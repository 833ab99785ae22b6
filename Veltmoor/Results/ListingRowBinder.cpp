/*
 * Copies a row's prepared content into a table cell, together with the accessibility ids built
 * from its texts and the item's id. The cell's outlets may be null and are checked before use.
 * Values that depend on the row are written even when absent, so a cell that showed another item
 * does not keep its tag count or picture.
 */
#include "Veltmoor/Results/ListingRowBinder.h"

#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Accessibility.h"

namespace ListingRowBinder {

QString selectionLabel(const QString& prefix, bool selected)
{
    return prefix + (selected ? QStringLiteral("selected") : QStringLiteral("deselected")) + QStringLiteral(" rb");
}

void bind(ListingTableViewCell* cell, const ListingRowContent& content, const QImage& placeholder)
{
    const QString& id = content.id;
    auto orNA = [](const std::optional<QString>& text) { return text.value_or(QStringLiteral("N/A")); };
    // For the label "PRICE: ", no price and the id 42 this gives "PRICE: N/A 42". Both captures
    // are references, so the lambda must not outlive this call.
    auto accID = [&id, &orNA](const QString& label, const std::optional<QString>& text) {
        return label + orNA(text) + u' ' + id;
    };

    cell->id = id;
    cell->setTag(content.row);
    cell->setTitleLayout(TitleLayout::none, false);
    cell->setBuildingCell(content.building);

    if (cell->tagButton) {
        // Title and colour go back to the untagged look first, because the block below runs only
        // for a positive count.
        cell->tagButton->setTitle(QString());
        cell->setTagButtonColor(UIColor::grayImage());
        if (content.tagCount > 0) {
            // A count of 99 is shown as it is, while 100 becomes "99+".
            const QString count = content.tagCount > 99 ? QStringLiteral("99+") : QString::number(content.tagCount);
            cell->tagButton->setTitle(QStringLiteral("  ") + count);
            cell->setTagButtonColor(UIColor::tradewindLight());
        }
        cell->tagButton->setAccessibilityIdentifier(QStringLiteral("TAG BUTTON ") + id);
        platform::Accessibility::setName(cell->tagButton, QStringLiteral("Tag"));
    }
    if (cell->discussButton)
        cell->discussButton->setAccessibilityIdentifier(QStringLiteral("DISCUSS BUTTON ") + id);
        platform::Accessibility::setName(cell->discussButton, QStringLiteral("Discuss"));

    if (cell->imgView) {
        // The placeholder replaces the old picture at once, and it is all that shows when the item
        // has no image URL.
        cell->imgView->setImage(placeholder);
        if (content.imageURL)
            ImageViewExtension::sd_setImageWithURLWithFade(cell->imgView, *content.imageURL, placeholder);
    }

    cell->setOpenhouse(content.openHouse, accID(QStringLiteral("OPEN HOUSE: "), content.openHouse));
    cell->setStatus(content.status, content.statusTextColor, content.statusBackgroundColor,
        accID(QStringLiteral("STATUS: "), content.status));
    // The id prefers the status code and falls back to the status text, then to "N/A" when both
    // are missing.
    if (cell->statusLabel)
        cell->statusLabel->setAccessibilityIdentifier(accID(QStringLiteral("Listing Status: "),
            content.statusAccessibilityCode ? content.statusAccessibilityCode : content.status));
    // A row fills either the building's average price or the exclusive text, never both.
    if (content.building)
        cell->setBuildingAvgPrice(
            content.buildingAvgPrice, accID(QStringLiteral("BUILDING PRICE: "), content.buildingAvgPrice));
    else
        cell->setExclusive(content.exclusive, accID(QStringLiteral("EXCLUSIVE: "), content.exclusive));

    // An id supplied by the row wins over the built one. The last argument falls back from the
    // row's own value to the shown address, then to "N/A".
    cell->setAddress(content.address,
        content.addressAccessibilityID.value_or(accID(QStringLiteral("ADDRESS: "), content.address)),
        selectionLabel(content.selectionPrefix, content.selected),
        orNA(content.addressAccessibilityValue ? content.addressAccessibilityValue : content.address));
    cell->setListingType(content.propertyType, accID(QStringLiteral("LISTING TYPE: "), content.propertyType));
    // Put in capitals before the id is built, so the built id carries the capitals too: "Soho"
    // with id 42 gives "NEIGHBORHOOD: SOHO 42".
    std::optional<QString> neighborhood = content.neighborhood;
    if (neighborhood)
        neighborhood = neighborhood->toUpper();
    cell->setNeighborhood(neighborhood,
        content.neighborhoodAccessibilityID.value_or(accID(QStringLiteral("NEIGHBORHOOD: "), neighborhood)));
    cell->setPrice(content.price, content.priceAttributed,
        content.priceAccessibilityID.value_or(accID(QStringLiteral("PRICE: "), content.price)));
    cell->addBasicInfo(content.bed, accID(QStringLiteral("Bed: "), content.bed));
    cell->addBasicInfo(content.bath, accID(QStringLiteral("Bath: "), content.bath));
    cell->addBasicInfo(content.sqft, accID(QStringLiteral("sqft: "), content.sqft));

    // Copied so that the closure, which the cell keeps after this call, does not refer to content
    // that may be gone.
    const QString prefix = content.selectionPrefix;
    cell->selectionLabelClosure = [prefix](bool selected) {
        return std::optional<QString>(selectionLabel(prefix, selected));
    };
    cell->setCellSelected(content.selected, false);
}

} // namespace ListingRowBinder
