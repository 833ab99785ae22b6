#include "Veltmoor/Search/SavedSearchesTableViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QPointer>

SavedSearchesTableViewController::SavedSearchesTableViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

void SavedSearchesTableViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    view()->setAccessibilityIdentifier(QStringLiteral("SavedSearchesTableViewController"));
    m_empty = new platform::Label(QStringLiteral("NO SAVED SEARCHES YET"), view());
    m_empty->setFont(Constants::Fonts::semiBoldFont(14));
    m_empty->setTextColor(QColor(0x8a, 0x8c, 0x99));
    m_empty->setTextAlignment(platform::TextAlignment::Center);
    platform::NavigationItem* item = navigationItem();
    if (!item)
        return;
    item->setTitle(QStringLiteral("MY SAVED SEARCHES"));
    QPointer<SavedSearchesTableViewController> self(this);
    item->setLeftBarButtonItem(ViewControllerExtension::closeBarButton([self](platform::Button* button) {
        button->setAccessibilityIdentifier(QStringLiteral("closeSavedSearches"));
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [self](platform::Control*) {
                if (self)
                    self->close();
            },
            button);
    }));
}

void SavedSearchesTableViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    m_empty->setFrame(QRectF(0, bounds.height() / 3, bounds.width(), 30));
}

void SavedSearchesTableViewController::close()
{
    platform::ViewController* closing = navigationController() ? static_cast<platform::ViewController*>(navigationController()) : this;
    if (platform::ViewController* presenter = closing->presentingViewController())
        presenter->dismiss(true);
}
