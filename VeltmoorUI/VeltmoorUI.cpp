#include "VeltmoorUI/VeltmoorUI.h"

#include "VeltmoorUI/BaseView.h"
#include "VeltmoorUI/TagListView/TagCollectionContainer/TagCollectionContainer.h"
#include "VeltmoorUI/TagListView/TagEditContainer/TagEditContainer.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagView.h"
#include "VeltmoorUI/TextInputView.h"
#include "platform/ui/NibRegistry.h"

const char* VeltmoorUI::frameworkVersion()
{
    return "1.0.0";
}

QString VeltmoorUI::qualifiedName(const QString& className)
{
    return QStringLiteral("VeltmoorUI.") + className;
}

namespace {

template<class T> void registerClass(platform::NibRegistry& registry)
{
    const QString name = VeltmoorUI::qualifiedName(platform::typeName<T>());
    if (registry.contains(name))
        return;
    registry.registerNib(name, [] {
        auto* view = new T;
        // What a layout makes wakes as it would from an archive.
        if constexpr (requires { view->awakeFromNib(); })
            view->awakeFromNib();
        return static_cast<QWidget*>(view);
    });
}

} // namespace

void VeltmoorUI::registerViews()
{
    platform::NibRegistry& registry = platform::NibRegistry::shared();
    if (!registry.contains(QStringLiteral("TagView")))
        TagView::registerNib();
    if (!registry.contains(QStringLiteral("TagListView")))
        TagListView::registerNib();
    if (!registry.contains(QStringLiteral("TextInputView")))
        TextInputView::registerNib();
    registerClass<BaseView>(registry);
    registerClass<TagView>(registry);
    registerClass<TagButtonView>(registry);
    registerClass<TagCollectionViewCell>(registry);
    registerClass<TagEditContainer>(registry);
    registerClass<TagListView>(registry);
    registerClass<TagCollectionContainer>(registry);
    registerClass<TextInputView>(registry);
}
