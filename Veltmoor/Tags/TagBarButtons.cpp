#include "Veltmoor/Tags/TagBarButtons.h"

#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Accessibility.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

namespace TagBarButtons {

QIcon icon(const QString& imageName)
{
    return QIcon(QPixmap::fromImage(UIImage::named(imageName).value_or(QImage())));
}

QIcon backArrow()
{
    return QIcon(
        QPixmap::fromImage(UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::NavBarBack).value_or(QImage())));
}

platform::BarButtonItem* make(const QIcon& icon, platform::BarButtonItem::Style style, const QString& identifier,
    QObject* owner, std::function<void()> action)
{
    QPointer<QObject> guard(owner);
    auto* item = new platform::BarButtonItem(
        icon, style,
        [guard, action = std::move(action)] {
            if (guard && action)
                action();
        },
        owner);
    item->setAccessibilityIdentifier(identifier);
    // An icon says nothing to a reader: the item is named by what its identifier says it does ("bar button:
    // back" reads "Back").
    if (QString does = identifier.section(QLatin1Char(':'), -1).trimmed(); !does.isEmpty()) {
        does[0] = does.at(0).toUpper();
        platform::Accessibility::setName(item, does);
    }
    return item;
}

} // namespace TagBarButtons
