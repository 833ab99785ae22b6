/*
 * Builds a selector row for bedroom counts out of a fixed choice list, leaving the buttons and the
 * selection logic to the shared selector cell. Both ways of setting the cell up end with no button
 * selected.
 */
#include "Veltmoor/Search/SearchBedroomSelectorTableViewCell.h"

#include "Veltmoor/Search/SearchModel.h"

namespace {

using Bedrooms = SearchModel::BedroomsValues;

SearchSelectorTableViewCell::Choices bedroomChoices()
{
    // Each raw value travels with its title, so titles can change without touching the selection.
    return { { QStringLiteral("Studio"), Bedrooms(Bedrooms::studio).rawValue() },
        { QStringLiteral("1"), Bedrooms(Bedrooms::one).rawValue() },
        { QStringLiteral("2"), Bedrooms(Bedrooms::two).rawValue() },
        { QStringLiteral("3"), Bedrooms(Bedrooms::three).rawValue() },
        { QStringLiteral("4"), Bedrooms(Bedrooms::four).rawValue() },
        { QStringLiteral("5+"), Bedrooms(Bedrooms::fivePlus).rawValue() },
        { QStringLiteral("Any"), Bedrooms(Bedrooms::any).rawValue() } };
}

} // namespace

SearchBedroomSelectorTableViewCell::SearchBedroomSelectorTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : SearchSelectorTableViewCell(bedroomChoices(), reuseIdentifier, parent)
{
    deselectAllButtons();
}

void SearchBedroomSelectorTableViewCell::awakeFromNib()
{
    // The base goes first, so the deselection acts on whatever it has set up.
    SearchSelectorTableViewCell::awakeFromNib();
    deselectAllButtons();
}

void SearchBedroomSelectorTableViewCell::selectButton(platform::Button* button)
{
    // Passes the raw value of "any" along, so the base can tell that choice from the counts.
    selectAlone(button, Bedrooms(Bedrooms::any).rawValue());
}
