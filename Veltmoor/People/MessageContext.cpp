/*
 * Derives the agent's initials, the presence of an agent and a detail screen from the getters that
 * a listing or building implements. Nothing is stored here, so each call reflects what those
 * getters return at that moment.
 */
#include "Veltmoor/People/MessageContext.h"

#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Models/PropertyMessageContext.h"

QString MessageContext::agentInitials() const
{
    const std::optional<QString> first = agentFirstName();
    const std::optional<QString> last = agentLastName();
    if (!first || !last)
        return QString();
    const QStringList firstWords = first->split(u' ', Qt::SkipEmptyParts);
    const QStringList lastWords = last->split(u' ', Qt::SkipEmptyParts);
    // A name of spaces only is present but splits into no words, and first() and last() need a
    // non-empty list.
    if (firstWords.isEmpty() || lastWords.isEmpty())
        return QString();
    // Whole characters, so an accented or astral first letter is not cut in two.
    auto firstCharacter = [](const QString& word) {
        return word.left(word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1);
    };
    // "Mary Ann" with "de Souza" gives "MS".
    return firstCharacter(firstWords.first()) + firstCharacter(lastWords.last());
}

bool MessageContext::hasAgent() const
{
    const std::optional<QString> last = agentLastName();
    return last && last->toUpper() != u"NA" && contextType() == ContextType::Property;
}

platform::ViewController* MessageContext::relatedViewController() const
{
    if (contextType() == ContextType::Property) {
        // The kind is only what a virtual getter answers, so the cast confirms the class before
        // property() is read.
        const auto* listing = dynamic_cast<const PropertyMessageContext*>(this);
        if (!listing)
            return nullptr;
        ListingTableViewController* screen = ViewControllerExtension::listingTableViewController();
        if (!screen)
            return nullptr;
        screen->setHidesBottomBarWhenPushed(true);
        screen->property = listing->property();
        return screen;
    }
    BuildingTableViewController* screen = ViewControllerExtension::buildingTableViewController();
    if (!screen)
        return nullptr;
    screen->setHidesBottomBarWhenPushed(true);
    bool ok = false;
    // "1204" sets the number; "12a" or an empty identifier leaves buildingId untouched, and the
    // screen is still returned.
    const int number = objectId().toInt(&ok, 10);
    if (ok)
        screen->buildingId = number;
    return screen;
}
