/*
 * Switches a listing on or off the compare list and builds the alerts for a refusal. toggle()
 * changes the listing's flag first, asks CompareManager to change the list and its file, and puts
 * the flag back if the manager refuses. The alerts are created on demand and handed to present().
 */
#include "Veltmoor/Compare/CompareToggle.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Models/Property.h"
#include "platform/core/Localization.h"
#include "platform/ui/ViewController.h"

namespace CompareToggle {

namespace {

AlertController* tryAgainAlert(const QString& title)
{
    return Constants::Alert(platform::localized(title, title),
        platform::localized(QStringLiteral("Please try again."), QStringLiteral("Please try again.")),
        QStringLiteral("Ok"));
}

// Takes over the alert in either case: without a presenter nobody else would own it, so it is
// deleted here.
void present(platform::ViewController* presenter, AlertController* alert)
{
    if (presenter)
        presenter->present(alert, true);
    else
        delete alert;
}

} // namespace

AlertController* limitAlert()
{
    const QString key
        = QStringLiteral("You already have 6 properties in Quick Compare. Please remove one before adding another.");
    return Constants::Alert(platform::localized(key, key), QString(), QStringLiteral("Ok"));
}

AlertController* couldNotAddAlert()
{
    return tryAgainAlert(QStringLiteral("COULD NOT ADD TO QUICK COMPARE"));
}

AlertController* couldNotRemoveAlert()
{
    return tryAgainAlert(QStringLiteral("COULD NOT REMOVE FROM QUICK COMPARE"));
}

bool toggle(const std::shared_ptr<Property>& property, platform::ViewController* presenter)
{
    if (!property)
        return false;
    CompareManager& compare = CompareManager::sharedManager();
    if (property->toCompare) {
        // Cleared before the call because the manager posts its notification from inside it, and
        // observers reading the flag then must see the new state.
        property->toCompare = false;
        if (!compare.removeItemFromItemsInComparison(property)) {
            property->toCompare = true;
            present(presenter, couldNotRemoveAlert());
            return false;
        }
        return true;
    }
    // Asked here, although the manager checks too, so that a full list gets its own message
    // instead of the general failure alert.
    if (!compare.canAddItemToComparisonList()) {
        present(presenter, limitAlert());
        return false;
    }
    // Set before the write, so that the listing read back from its file at the next launch
    // still says it is on the list.
    property->toCompare = true;
    // The listing exists and the list has room, so a false here means that the file could not be
    // written.
    if (!compare.addPropertyToItemsInComparison(property)) {
        property->toCompare = false;
        present(presenter, couldNotAddAlert());
        return false;
    }
    return true;
}

QString accessibilityText(bool toCompare)
{
    const QString text = toCompare ? QStringLiteral("Remove from Quick Compare") : QStringLiteral("Add to Quick Compare");
    return platform::localized(text, text);
}

} // namespace CompareToggle
