#pragma once

#include "Veltmoor/Network/BaseViewController.h"
#include "Veltmoor/Network/NoInternetView.h"
#include "platform/ui/Geometry.h"

#include <QPointer>

namespace platform {
struct Notification;
}

// The base of most screens: it follows the network status and, on the phone, slides the offline banner
// in at the top while the device is offline. Screens read currentlyOffline() before a network action and
// override networkStatusChanged() (doing their own work first, then calling the base) to cancel or
// re-issue requests.
class VeltmoorViewController : public BaseViewController
{
    Q_OBJECT

public:
    explicit VeltmoorViewController(QObject* parent = nullptr);
    ~VeltmoorViewController() override;

    NoInternetView* noInternetView() const { return m_noInternetView; }
    bool connectivityIndicatorIsShown() const { return m_connectivityIndicatorIsShown; }
    // True on the tablet: the banner is never installed nor slid in. Subclasses may change it before
    // the view loads.
    bool disableConnectivityIndicator() const { return m_disableConnectivityIndicator; }
    void setDisableConnectivityIndicator(bool disable) { m_disableConnectivityIndicator = disable; }
    // The last status this screen heard of was offline (or unknown).
    bool currentlyOffline() const { return m_currentlyOffline; }
    bool hasNavBar() const { return m_hasNavBar; }
    void setHasNavBar(bool hasNavBar) { m_hasNavBar = hasNavBar; }

    // Probes the status; shows or hides the banner.
    virtual void networkStatusChanged(const platform::Notification* notification = nullptr);
    // A hook for subclasses, called on every device orientation change.
    virtual void deviceOrientationChanged(const platform::Notification* notification);
    virtual void makeSureNoConnectivityIndicatorIsShown();
    virtual void makeSureNoConnectivityIndicatorIsHidden();
    // Keeps the banner above views added later.
    virtual void bringInternetWarningToFront();
    // When offline, marks the screen offline and brings the banner to the front (it shows at the next
    // layout pass). Online changes nothing.
    virtual void bringConnectivityIndicatorToFrontIfNecessary();

    // The safe-area insets of `view` (this screen's view when null).
    platform::EdgeInsets safeAreaInset(platform::View* view = nullptr) const;

    // The banner's frames for the current width of the screen's view.
    QRectF bannerShownFrame();
    QRectF bannerParkedFrame();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setCurrentlyOffline(bool offline) { m_currentlyOffline = offline; }

private:
    QPointer<NoInternetView> m_noInternetView;
    bool m_connectivityIndicatorIsShown = false;
    bool m_disableConnectivityIndicator;
    bool m_currentlyOffline = false;
    bool m_hasNavBar = true;
};
