#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Views/EmptyScreen.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QTextBrowser;
namespace platform {
class HttpRequestHandle;
}

// The in-app web page: one page of the market web site, or an HTML file among the app's resources,
// under `screenTitle`, shown in a text browser (links open in the system browser). On the phone the
// progress overlay covers the page while it loads. A page that cannot load is covered by the reload
// screen: "Connection lost" while the device is offline, "Page unavailable" when the network is up but
// the page failed.
class WebViewViewController : public VeltmoorViewController, public EmptyScreenButtonDelegate, public ModalViewController
{
    Q_OBJECT

public:
    explicit WebViewViewController(QObject* parent = nullptr);
    ~WebViewViewController() override;

    // The page's address; preferred on the phone.
    std::optional<QString> urlToLoad;
    // The page's address when `urlToLoad` is not set on the phone; preferred on the tablet (the
    // resource pages' file addresses).
    QUrl nsurlToLoad;
    std::optional<QString> screenTitle;
    // On the phone, closing also hides the offline banner.
    bool shouldHideNoInternetScreenWhenPoppingBack = false;
    // Reached by a push: a way back instead of a close button.
    bool shouldDisplayNavBack = false;
    // On the tablet, the frame of the page's browser.
    std::optional<QRectF> modalFrame;

    // The browser that shows the page: the scene's on the phone, the one made on the tablet.
    QPointer<QTextBrowser> webView;
    QPointer<QTextBrowser> iPadWebView;
    QTextBrowser* pageView() const;
    // The reload screen, made at the first failure and kept for later ones.
    EmptyScreen* noInternetScreen() const { return m_noInternetScreen; }
    // The address the set-up chose for this device; empty when none parses.
    QUrl addressToLoad() const;
    // Whether the last load has ended (finished or failed), and how.
    bool hasFinishedLoading() const { return m_finished; }
    bool lastLoadFailed() const { return m_failed; }
    int loadCount() const { return m_loads; }

    void configureNavBar();
    void navigateBack(QObject* sender = nullptr);
    void configureWebView();
    void createWebView();
    void backAction(QObject* sender = nullptr);
    void showNoInternetScreen(bool offline = true);
    void hideNoInternetScreen();
    void buttonTapped(EmptyScreen* screen) override;
    void cancel() override;
    void webViewDidFinishLoad();
    void webViewDidFailLoad();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    QTextBrowser* makeBrowser(QWidget* parent);
    QRectF noInternetScreenFrame();
    void placeNoInternetScreen();
    void load(const QUrl& address, QTextBrowser* into);

    QPointer<EmptyScreen> m_noInternetScreen;
    std::shared_ptr<platform::HttpRequestHandle> m_request;
    bool m_finished = false;
    bool m_failed = false;
    int m_loads = 0;
    // The bar of a stack that hides its own (the sign-in screens'), shown while the page is on top.
    bool m_showsHiddenBar = false;
};
