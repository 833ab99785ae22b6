/*
 * Builds a selector row for bathroom counts by handing its choices to the shared selector cell and
 * delegating each tap back to it. Raw values of the choices come back as button tags.
 */
#include "Veltmoor/Search/SearchBathroomSelectorTableViewCell.h"

#include "Veltmoor/Search/SearchModel.h"
#include "platform/ui/Button.h"

namespace {

using Bathrooms = SearchModel::BathroomsValues;

SearchSelectorTableViewCell::Choices bathroomChoices()
{
    // The order here is the order handed to the base class.
    return { { QStringLiteral("0"), Bathrooms(Bathrooms::zero).rawValue() },
        { QStringLiteral("1"), Bathrooms(Bathrooms::one).rawValue() },
        { QStringLiteral("1½"), Bathrooms(Bathrooms::oneAndHalf).rawValue() },
        { QStringLiteral("2"), Bathrooms(Bathrooms::two).rawValue() },
        { QStringLiteral("3"), Bathrooms(Bathrooms::three).rawValue() },
        { QStringLiteral("4+"), Bathrooms(Bathrooms::fourPlus).rawValue() },
        { QStringLiteral("Any"), Bathrooms(Bathrooms::any).rawValue() } };
}

} // namespace

SearchBathroomSelectorTableViewCell::SearchBathroomSelectorTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : SearchSelectorTableViewCell(bathroomChoices(), reuseIdentifier, parent)
{
    // The buttons must exist by now, so this lookup runs after the base constructor and finds 1½
    // by tag rather than by position.
    for (platform::Button* button : std::as_const(buttons)) {
        if (button && button->tag() == Bathrooms(Bathrooms::oneAndHalf).rawValue())
            oneAndHalfButton = button;
    }
    deselectAllButtons();
}

void SearchBathroomSelectorTableViewCell::awakeFromNib()
{
    SearchSelectorTableViewCell::awakeFromNib();
    // Loading from a layout also ends with nothing selected.
    deselectAllButtons();
}

void SearchBathroomSelectorTableViewCell::selectButton(platform::Button* button)
{
    // The raw value of "any" tells the base which choice stands for no limit.
    selectAlone(button, Bathrooms(Bathrooms::any).rawValue());
}
