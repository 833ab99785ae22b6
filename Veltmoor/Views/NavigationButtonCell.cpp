#include "Veltmoor/Views/NavigationButtonCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "platform/ui/NibRegistry.h"

NavigationButtonCell::NavigationButtonCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
}

void NavigationButtonCell::setButton(platform::Button* button)
{
    if (m_button)
        m_button->removeFromSuperview();
    m_button = button;
    if (!button)
        return;
    contentView()->addSubview(button);
    button->setCornerRadius(UIConstants::iPad::Bar::Icon::Diameter.value() / 2);
    button->setClipsToBounds(true);
}

void NavigationButtonCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        Constants::NibNames::NavigationButtonCell, [] { return static_cast<QWidget*>(new NavigationButtonCell); });
}
