#include "Veltmoor/Network/VeltmoorViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"

#include <algorithm>

VeltmoorViewController::VeltmoorViewController(QObject* parent)
    : BaseViewController(parent)
    , m_noInternetView(NoInternetView::instanceFromNibWithType())
    , m_disableConnectivityIndicator(!DeviceManager::sharedInstance().iPhone())
{
}

VeltmoorViewController::~VeltmoorViewController()
{
    // A banner that never went into the view (tablet) has no parent to free it.
    if (m_noInternetView && !m_noInternetView->parent())
        delete m_noInternetView.data();
}

QRectF VeltmoorViewController::bannerShownFrame()
{
    return QRectF(0, 0, view()->frame().width(), UIConstants::NoInternetViewHeight);
}

QRectF VeltmoorViewController::bannerParkedFrame()
{
    return QRectF(0, -UIConstants::NoInternetViewHeight, view()->frame().width(), UIConstants::NoInternetViewHeight);
}

void VeltmoorViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (m_noInternetView && !m_disableConnectivityIndicator) {
        m_noInternetView->setHidden(true);
        m_noInternetView->setFrame(bannerParkedFrame());
        view()->addSubview(m_noInternetView);
    }
    // The network may have gone before the screen opened: it starts from the status as it is, so its
    // first loads wait for the network like later ones, and the banner is down from the start.
    if (!DeviceReachability::isOnline()) {
        m_currentlyOffline = true;
        makeSureNoConnectivityIndicatorIsShown();
    }

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, platform::Reachability::changedNotification,
        [this](const platform::Notification& notification) { networkStatusChanged(&notification); });
    center.addObserver(this, Constants::NotificationKey::AppDidBecomeActive,
        [this](const platform::Notification& notification) { networkStatusChanged(&notification); });
    center.addObserver(this, platform::Device::orientationDidChangeNotification,
        [this](const platform::Notification& notification) { deviceOrientationChanged(&notification); });
}

void VeltmoorViewController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    // Only a banner placed in the screen is shown: the tablet's never is, and shown unplaced it would open as
    // a window of its own.
    if (!m_noInternetView || !m_noInternetView->parentWidget())
        return;
    // A layout pass settles the banner at once, whatever an animation was doing.
    if (m_currentlyOffline) {
        m_noInternetView->setHidden(false);
        m_noInternetView->setFrame(bannerShownFrame());
    } else {
        m_noInternetView->setHidden(true);
        m_noInternetView->setFrame(bannerParkedFrame());
    }
}

void VeltmoorViewController::deviceOrientationChanged(const platform::Notification* notification)
{
    Q_UNUSED(notification);
}

void VeltmoorViewController::networkStatusChanged(const platform::Notification* notification)
{
    Q_UNUSED(notification);
    if (!DeviceReachability::isOnline()) {
        m_currentlyOffline = true;
        makeSureNoConnectivityIndicatorIsShown();
    } else {
        m_currentlyOffline = false;
        makeSureNoConnectivityIndicatorIsHidden();
    }
}

void VeltmoorViewController::makeSureNoConnectivityIndicatorIsShown()
{
    if (m_disableConnectivityIndicator || m_connectivityIndicatorIsShown)
        return;
    m_connectivityIndicatorIsShown = true;
    if (!m_noInternetView || !m_noInternetView->parentWidget())
        return;
    m_noInternetView->setHidden(false);
    QPointer<VeltmoorViewController> self(this);
    platform::animate(UIConstants::panelRevealAnimationSpeed, [self] {
        if (self && self->m_noInternetView)
            self->m_noInternetView->setFrame(self->bannerShownFrame());
    });
}

void VeltmoorViewController::makeSureNoConnectivityIndicatorIsHidden()
{
    if (!m_connectivityIndicatorIsShown)
        return;
    m_connectivityIndicatorIsShown = false;
    if (!m_noInternetView || !m_noInternetView->parentWidget())
        return;
    m_noInternetView->setHidden(false);
    m_noInternetView->layoutIfNeeded();
    QPointer<VeltmoorViewController> self(this);
    platform::animate(UIConstants::panelRevealAnimationSpeed, [self] {
        if (self && self->m_noInternetView)
            self->m_noInternetView->setFrame(self->bannerParkedFrame());
    });
}

void VeltmoorViewController::bringInternetWarningToFront()
{
    if (m_noInternetView && m_noInternetView->parentWidget() == view())
        view()->bringSubviewToFront(m_noInternetView);
}

void VeltmoorViewController::bringConnectivityIndicatorToFrontIfNecessary()
{
    if (DeviceReachability::isOnline())
        return;
    m_currentlyOffline = true;
    bringInternetWarningToFront();
}

platform::EdgeInsets VeltmoorViewController::safeAreaInset(platform::View* target) const
{
    const platform::EdgeInsets own = safeAreaInsets();
    platform::View* root = viewIfLoaded();
    if (!target || target == root || !root)
        return own;
    // Another view gets the part of the screen's insets that overlaps it.
    const QRectF rect = target->convertRect(target->bounds(), root);
    const QRectF rootBounds = root->bounds();
    platform::EdgeInsets insets;
    insets.top = std::max<qreal>(0, own.top - rect.top());
    insets.left = std::max<qreal>(0, own.left - rect.left());
    insets.bottom = std::max<qreal>(0, rect.bottom() - (rootBounds.height() - own.bottom));
    insets.right = std::max<qreal>(0, rect.right() - (rootBounds.width() - own.right));
    return insets;
}
