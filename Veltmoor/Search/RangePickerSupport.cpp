#include "Veltmoor/Search/RangePickerSupport.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace RangePickerSupport {

QIcon icon(const QString& name)
{
    return QIcon(QPixmap::fromImage(UIImage::named(name).value_or(QImage())));
}

platform::Label* installTitleLabel(platform::ViewController* screen)
{
    auto* title = new platform::Label;
    title->setFont(UIFont::semiBoldFont(14));
    title->setTextColor(Constants::Colors::gray96());
    title->setTextAlignment(platform::TextAlignment::Center);
    title->setFrame(QRectF(0, 0, 240, 31));
    screen->navigationItem()->setTitleView(title);
    return title;
}

void close(platform::ViewController* screen, bool presentedInModal)
{
    if (!screen)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::ViewController* presenter = screen->presentingViewController())
            presenter->dismiss(true);
    } else if (presentedInModal) {
        NavigationManager::sharedInstance().didDismissModal();
    } else if (platform::NavigationController* navigation = screen->navigationController()) {
        navigation->popViewController(false);
    }
}

platform::ObserverToken closeOnUniversalLink(platform::ViewController* screen, std::function<void()> close)
{
    QPointer<platform::ViewController> alive(screen);
    return platform::NotificationCenter::defaultCenter().addObserver(Constants::NotificationKey::UniversalLinkTapped,
        [alive, close = std::move(close)](const platform::Notification&) {
            if (alive)
                close();
        });
}

} // namespace RangePickerSupport
