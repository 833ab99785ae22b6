#include "Veltmoor/App/iPadNavigationBar.h"

#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

iPadNavigationBar::iPadNavigationBar(QObject* parent)
    : platform::ViewController(parent)
{
}

void iPadNavigationBar::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    view()->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBar"));
    m_title = new platform::Label(QString(), view());
    m_title->setFont(Constants::Fonts::semiBoldFont(17));
    m_title->setTextColor(Qt::black);
    m_title->setTextAlignment(platform::TextAlignment::Center);
    m_title->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBarTitle"));
}

void iPadNavigationBar::viewWillLayoutSubviews()
{
    if (m_title)
        m_title->setFrame(view()->bounds());
}

void iPadNavigationBar::setTitleLabel(const QString& title)
{
    NavigationManager::sharedInstance().currentState().title = title;
    loadViewIfNeeded();
    if (m_title)
        m_title->setText(title);
}

void iPadNavigationBar::updateInterfaceForDefaultState()
{
    const std::optional<QString>& title = NavigationManager::sharedInstance().currentState().title;
    loadViewIfNeeded();
    if (m_title)
        m_title->setText(title.value_or(QString()));
}
