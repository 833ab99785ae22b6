#include "Veltmoor/Views/ViewRegistration.h"

#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/Views/NavigationButtonCell.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "Veltmoor/Views/VeltmoorActionButton.h"
#include "Veltmoor/Views/VeltmoorCheckBox.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "platform/ui/NibRegistry.h"

QString ViewRegistration::qualifiedName(const QString& className)
{
    return QStringLiteral("Veltmoor_Staging.") + className;
}

void ViewRegistration::registerUnder(const QString& className, const platform::NibRegistry::Factory& factory)
{
    platform::NibRegistry& registry = platform::NibRegistry::shared();
    for (const QString& name : { className, qualifiedName(className) }) {
        if (!registry.contains(name))
            registry.registerNib(name, factory);
    }
}

void ViewRegistration::registerNibClass(const QString& name, void (*registerNib)())
{
    if (!platform::NibRegistry::shared().contains(name))
        registerNib();
    registerUnder(name, [name] { return platform::NibRegistry::shared().make(name); });
}

void ViewRegistration::registerViews()
{
    registerNibClass(QStringLiteral("EmptyScreen"), &EmptyScreen::registerNib);
    registerNibClass(QStringLiteral("NavigationButtonCell"), &NavigationButtonCell::registerNib);
    registerClass<CircleButton>();
    registerClass<CountingLabel>();
    registerClass<PaddingLabel>();
    registerClass<VeltmoorLabel>();
    registerClass<VeltmoorCheckBox>();
    registerClass<VeltmoorActionButton>();
}
