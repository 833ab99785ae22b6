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

namespace {

template<class T> void registerClass(platform::NibRegistry& registry)
{
    const QString name = platform::typeName<T>();
    for (const QString& key : { name, ViewRegistration::qualifiedName(name) }) {
        if (!registry.contains(key))
            registry.registerNib(key, [] { return static_cast<QWidget*>(new T); });
    }
}

} // namespace

void ViewRegistration::registerViews()
{
    platform::NibRegistry& registry = platform::NibRegistry::shared();
    if (!registry.contains(QStringLiteral("EmptyScreen")))
        EmptyScreen::registerNib();
    if (!registry.contains(QStringLiteral("NavigationButtonCell")))
        NavigationButtonCell::registerNib();
    // A layout that names the panel gets it filled by its nib.
    if (!registry.contains(qualifiedName(QStringLiteral("EmptyScreen"))))
        registry.registerNib(qualifiedName(QStringLiteral("EmptyScreen")),
            [] { return platform::NibRegistry::shared().make(QStringLiteral("EmptyScreen")); });
    if (!registry.contains(qualifiedName(QStringLiteral("NavigationButtonCell"))))
        registry.registerNib(qualifiedName(QStringLiteral("NavigationButtonCell")),
            [] { return platform::NibRegistry::shared().make(QStringLiteral("NavigationButtonCell")); });
    registerClass<CircleButton>(registry);
    registerClass<CountingLabel>(registry);
    registerClass<PaddingLabel>(registry);
    registerClass<VeltmoorLabel>(registry);
    registerClass<VeltmoorCheckBox>(registry);
    registerClass<VeltmoorActionButton>(registry);
}
