#include "Veltmoor/MarketReports/SortSelectionContainer.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Button.h"

SortSelectionContainer::SortSelectionContainer(QWidget* parent)
    : platform::View(parent)
{
    setBackgroundColor(Qt::white);
    int index = 0;
    for (QPointer<platform::Button>* slot : { &firstButton, &secondButton, &thirdButton }) {
        auto* button = new platform::Button(QString(), platform::Button::Type::custom, this);
        button->setTitleFont(Constants::Fonts::semiBoldFont(12));
        button->setTitleColor(QColor(0x21, 0x1F, 0x20));
        button->setAccessibilityIdentifier(QStringLiteral("sortSelection%1").arg(index));
        button->addTarget(platform::ControlEvent::touchUpInside, [this, index](platform::Control*) {
            if (index == 0)
                firstButtonTapped();
            else if (index == 1)
                secondButtonTapped();
            else
                thirdButtonTapped();
        }, this);
        *slot = button;
        ++index;
    }
}

SortSelectionContainer* SortSelectionContainer::loadFromNib(const QRectF& frame)
{
    auto* container = new SortSelectionContainer;
    container->setFrame(frame);
    container->configureButtons();
    return container;
}

void SortSelectionContainer::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    const double third = bounds.width() / 3;
    firstButton->setFrame(QRectF(0, 0, third, bounds.height()));
    secondButton->setFrame(QRectF(third, 0, third, bounds.height()));
    thirdButton->setFrame(QRectF(2 * third, 0, third, bounds.height()));
}
