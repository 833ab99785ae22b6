#pragma once

#include "Veltmoor/Results/ListingTableViewCell.h"
#include "platform/core/AttributedString.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// What one row of a list of listings (the results, the items of the tags screen) shows, as its
// screen's view model gives it. The texts' accessibility ids are the label, the text ("N/A" for none)
// and the item's id, unless the row brings its own.
struct ListingRowContent
{
    QString id; // the item's objectId
    int row = 0;
    // "lv " for the results list, "ti " for the tags screen's items: the start of the address's label.
    QString selectionPrefix;
    bool selected = false, building = false;
    qsizetype tagCount = 0;
    std::optional<QUrl> imageURL;
    std::optional<QString> openHouse, status;
    std::optional<QColor> statusTextColor, statusBackgroundColor;
    // What the status label's id names after "Listing Status: "; the status text when none.
    std::optional<QString> statusAccessibilityCode;
    std::optional<QString> exclusive; // a listing's
    std::optional<QString> buildingAvgPrice; // a building's
    // The address shown, its id, and the address as the label's value names it (the one shown when none).
    std::optional<QString> address, addressAccessibilityID, addressAccessibilityValue;
    std::optional<QString> propertyType;
    // The neighborhood (shown in capitals) and its id.
    std::optional<QString> neighborhood, neighborhoodAccessibilityID;
    std::optional<QString> price;
    std::optional<platform::AttributedString> priceAttributed;
    std::optional<QString> priceAccessibilityID;
    // The three facts.
    std::optional<QString> bed, bath, sqft;
};

// Fills a listing row, one way for every list that shows them.
namespace ListingRowBinder {

// "<prefix>selected rb" or "<prefix>deselected rb": the address's label as the row's selection changes.
QString selectionLabel(const QString& prefix, bool selected);

// The texts a list's view model gives by the names every one of them has, for `item` (a listing, or a
// tagged item): the open house, address, type, neighborhood, price and the three facts.
template<typename Model, typename Item> void fillTexts(ListingRowContent& content, const Model& model, const Item& item)
{
    content.openHouse = model.openHouse(item);
    content.address = model.address(item);
    content.propertyType = model.propertyType(item);
    content.neighborhood = model.neighborhood(item);
    content.price = model.price(item);
    content.priceAttributed = model.priceAttributedSting(item);
    content.bed = model.bed(item);
    content.bath = model.bath(item);
    content.sqft = model.sqft(item);
}

// Everything the row shows, its accessibility ids and its selection (not animated); the buttons' ids
// end in the item's id.
void bind(ListingTableViewCell* cell, const ListingRowContent& content, const QImage& placeholder);

// The tag and discuss buttons open the screen's editor or discussions for the row, while the screen
// still lists the same item there (`idAt` gives the id it lists at a row, none past the end), so a row
// reused or a list replaced meanwhile never acts on another item.
template<typename Screen>
void bindRowButtons(ListingTableViewCell* cell, QPointer<Screen> self, int row, const QString& id,
    std::function<std::optional<QString>(const Screen&, int row)> idAt);

} // namespace ListingRowBinder

template<typename Screen>
void ListingRowBinder::bindRowButtons(ListingTableViewCell* cell, QPointer<Screen> self, int row, const QString& id,
    std::function<std::optional<QString>(const Screen&, int row)> idAt)
{
    auto rowStill = [self, row, id, idAt] { return self && idAt(*self, row) == id; };
    cell->tagButtonClosure = [self, row, rowStill](platform::Button*) {
        if (rowStill())
            self->presentTagViewController(row);
    };
    cell->discussButtonClosure = [self, row, rowStill](platform::Button*) {
        if (rowStill())
            self->presentDiscussionsViewController(row);
    };
}
