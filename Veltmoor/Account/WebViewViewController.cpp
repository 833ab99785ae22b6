/*
 * Shows one page, local or fetched over HTTP, in a QTextBrowser, with a reload screen in its place
 * when loading fails. Once the view exists, a browser is set up for the device and load() is given
 * the address chosen by addressToLoad(). Each outcome goes through webViewDidFinishLoad() or
 * webViewDidFailLoad(), which set the shared finished and failed flags, end the phone's progress
 * overlay and hide or show the reload screen. That screen's button starts load() again with the
 * same address rule. The phone and the tablet differ in browser, overlay and way out.
 */
#include "Veltmoor/Account/WebViewViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/Localization.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QTextBrowser>

#include <utility>

namespace {

// Root view that stretches its browser over its whole area at each layout. The pointer is set on
// the phone; on the tablet it stays null, so the browser there keeps the frame createWebView()
// gave it.
class WebPageView : public platform::View
{
public:
    QPointer<QTextBrowser> browser;

protected:
    void layoutSubviews() override
    {
        if (browser)
            browser->setGeometry(rect());
    }
};

// An image name that cannot be found gives an empty icon, not a failure.
QIcon barIcon(const QString& name)
{
    return QIcon(QPixmap::fromImage(UIImage::named(name).value_or(QImage())));
}

} // namespace

WebViewViewController::WebViewViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

WebViewViewController::~WebViewViewController()
{
    // A request still held here has not reported yet, since its handler resets m_request first.
    // Cancelling without completion keeps that handler from running during destruction.
    if (m_request) {
        m_request->cancelWithoutCompletion();
        // Left while it loads: the load's end, which takes the phone's progress overlay down, never comes now.
        if (!m_finished && DeviceManager::sharedInstance().iPhone())
            ZarHUD::sharedHUD().hide(true);
    }
    // A page that loaded after a failure took the reload screen off its view; it still belongs here.
    if (m_noInternetScreen && !m_noInternetScreen->parent())
        delete m_noInternetScreen.data();
}

// Shared by both devices, so pages look and treat links alike. The parent widget owns the browser.
QTextBrowser* WebViewViewController::makeBrowser(QWidget* parent)
{
    auto* browser = new QTextBrowser(parent);
    browser->setFrameShape(QFrame::NoFrame);
    // With link opening off, a click still emits anchorClicked but the browser does not navigate,
    // so the loaded page stays in place while the link goes to the platform's opener.
    browser->setOpenLinks(false);
    browser->setAccessibleName(QStringLiteral("webView"));
    connect(browser, &QTextBrowser::anchorClicked, this, [](const QUrl& link) { platform::UrlOpener::shared().open(link); });
    return browser;
}

void WebViewViewController::loadView()
{
    auto* root = new WebPageView;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("WebViewViewController"));
    // The phone's browser has to exist before viewDidLoad(), because configureWebView() uses it at
    // once. The tablet's is made later, by createWebView().
    if (DeviceManager::sharedInstance().iPhone()) {
        webView = makeBrowser(root);
        root->browser = webView;
    }
    setView(root);
}

QTextBrowser* WebViewViewController::pageView() const
{
    return DeviceManager::sharedInstance().iPhone() ? webView.data() : iPadWebView.data();
}

void WebViewViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureNavBar();
    if (DeviceManager::sharedInstance().iPhone())
        configureWebView();
    else
        createWebView();
}

void WebViewViewController::configureNavBar()
{
    platform::NavigationItem* item = navigationItem();
    if (screenTitle) {
        setTitle(*screenTitle);
        item->setTitleView(UIViewExtension::navigationBarViewWithTitle(*screenTitle));
    }
    QPointer<WebViewViewController> self(this);
    // Three cases: without shouldDisplayNavBack a close button runs backAction(); with it, the
    // tablet gets a back button that pops one screen, and the phone gets no left button from here.
    if (!shouldDisplayNavBack) {
        auto* close = new platform::BarButtonItem(barIcon(QStringLiteral("x")), platform::BarButtonItem::Style::done, [self] {
            if (self)
                self->backAction();
        });
        close->setAccessibilityIdentifier(QStringLiteral("webPageClose"));
        platform::Accessibility::setName(close, QStringLiteral("Close"));
        item->setLeftBarButtonItem(close);
    } else if (!DeviceManager::sharedInstance().iPhone()) {
        auto* back = new platform::BarButtonItem(barIcon(QStringLiteral("chevronLeft")), platform::BarButtonItem::Style::done, [self] {
            if (self)
                self->navigateBack();
        });
        back->setAccessibilityIdentifier(QStringLiteral("webPageBack"));
        platform::Accessibility::setName(back, QStringLiteral("Back"));
        item->setLeftBarButtonItem(back);
    }
}

void WebViewViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // The page's way out is on its bar: pushed onto a stack that hides its bar (the sign-in screens'), the bar
    // shows while the page is on top, or the page could not be left.
    platform::NavigationController* navigation = navigationController();
    // The flag records that this page revealed the bar, so viewWillDisappear() hides it again just
    // in that case and leaves a bar that was already showing alone.
    if (navigation && navigation->isNavigationBarHidden()) {
        m_showsHiddenBar = true;
        navigation->setNavigationBarHidden(false, animated);
    }
}

void WebViewViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    // The exchange reads and clears the flag in one step, so one reveal is matched by one hiding.
    if (platform::NavigationController* navigation = navigationController();
        navigation && std::exchange(m_showsHiddenBar, false))
        navigation->setNavigationBarHidden(true, animated);
}

// Each device prefers one of the two address fields and falls back on the other when the preferred
// one is unset: with both set, the phone takes urlToLoad and the tablet nsurlToLoad. A urlToLoad
// that is set but malformed does not fall back.
QUrl WebViewViewController::addressToLoad() const
{
    const bool phone = DeviceManager::sharedInstance().iPhone();
    QUrl address;
    if (phone ? bool(urlToLoad) : nsurlToLoad.isEmpty())
        address = urlToLoad ? QUrl(*urlToLoad, QUrl::StrictMode) : QUrl();
    else
        address = nsurlToLoad;
    // Strict parsing makes a malformed text an invalid address; it is turned into an empty one
    // here, so callers need a single isEmpty() test.
    return address.isValid() && !address.isEmpty() ? address : QUrl();
}

void WebViewViewController::configureWebView()
{
    webView->setStyleSheet(QStringLiteral("QTextBrowser { background: %1; }").arg(Constants::Colors::tunaColor().name()));
    const QUrl address = addressToLoad();
    if (address.isEmpty())
        return;
    // The overlay can be shown after load() because local files and unsupported schemes report
    // through the event queue; their hiding therefore comes after this showing. With no address
    // nothing is shown, as no load would end it.
    load(address, webView);
    ZarHUD::sharedHUD().show();
}

void WebViewViewController::createWebView()
{
    const QRectF frame = modalFrame.value_or(QRectF(0, 0, UIConstants::iPad::Inspector::Width, UIConstants::iPad::Inspector::Height - 44));
    iPadWebView = makeBrowser(view());
    iPadWebView->setGeometry(frame.toRect());
    iPadWebView->setStyleSheet(QStringLiteral("QTextBrowser { background: %1; }").arg(Constants::Colors::tunaColor().name()));
    iPadWebView->show();
    iPadWebView->raise();
    const QUrl address = addressToLoad();
    if (!address.isEmpty())
        load(address, iPadWebView);
}

void WebViewViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    // After hideNoInternetScreen() the screen still exists but has no parent, and there is nothing
    // to place.
    if (m_noInternetScreen && m_noInternetScreen->parentWidget())
        placeNoInternetScreen();
}

QRectF WebViewViewController::noInternetScreenFrame()
{
    // The view reaches under the bars: the reload screen takes the part they leave free, so its picture and
    // title start below the navigation bar and its button stays clear of the home indicator.
    const platform::EdgeInsets insets = safeAreaInsets();
    // For example, bounds 390 by 844 with insets of 91 above and 34 below give a frame starting at
    // 91 and 719 high.
    return view()->bounds().adjusted(0, insets.top, 0, -insets.bottom);
}

void WebViewViewController::placeNoInternetScreen()
{
    const QRectF frame = noInternetScreenFrame();
    m_noInternetScreen->updatePlacement(frame, frame.center());
    // Laid out now, at its size, not at the next pass: what shows first is already in place.
    m_noInternetScreen->layoutIfNeeded();
}

void WebViewViewController::load(const QUrl& address, QTextBrowser* into)
{
    ++m_loads;
    m_finished = false;
    m_failed = false;
    // The earlier request is dropped without its handler, which would otherwise put the older page
    // over the new one and report its end.
    if (m_request) {
        m_request->cancelWithoutCompletion();
        m_request.reset();
    }
    QPointer<QTextBrowser> browser(into);
    if (address.isLocalFile() || address.scheme() == QLatin1String("qrc")) {
        // Qt opens resources by a path with a leading colon: qrc:/pages/a.html has the path
        // /pages/a.html and becomes :/pages/a.html.
        const QString path = address.isLocalFile() ? address.toLocalFile() : u':' + address.path();
        QFile file(path);
        QPointer<WebViewViewController> self(this);
        const bool opened = file.open(QIODevice::ReadOnly);
        const QString html = opened ? QString::fromUtf8(file.readAll()) : QString();
        // Told after the call, as a browser would.
        QMetaObject::invokeMethod(this, [self, browser, opened, html] {
            if (!self)
                return;
            if (!opened) {
                self->webViewDidFailLoad();
                return;
            }
            if (browser)
                browser->setHtml(html);
            self->webViewDidFinishLoad();
        }, Qt::QueuedConnection);
        return;
    }
    // Other schemes count as a failed load, so the reader gets the reload screen and not a blank
    // page.
    if (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")) {
        QPointer<WebViewViewController> self(this);
        QMetaObject::invokeMethod(this, [self] { if (self) self->webViewDidFailLoad(); }, Qt::QueuedConnection);
        return;
    }
    platform::HttpRequest request;
    request.url = address;
    request.timeoutMs = NetworkAPI::timoutInterval * 1000;
    // Both pointers are guarded since the answer may arrive after the controller or its browser is
    // gone.
    QPointer<WebViewViewController> self(this);
    m_request = platform::HttpTransport::shared().send(request, [self, browser](const platform::HttpResponse& response) {
        if (!self)
            return;
        self->m_request.reset();
        // An answer that arrives can still be a failure: a 404 takes this branch, and its body is
        // not displayed.
        if (!response.succeeded() || response.statusCode >= 400) {
            self->webViewDidFailLoad();
            return;
        }
        if (browser)
            browser->setHtml(QString::fromUtf8(response.body));
        self->webViewDidFinishLoad();
    });
}

void WebViewViewController::webViewDidFinishLoad()
{
    // Finished means ended, with success or not; the destructor reads it to tell whether the
    // overlay is still up.
    m_finished = true;
    m_failed = false;
    if (DeviceManager::sharedInstance().iPhone())
        ZarHUD::sharedHUD().hideAfterDelay(Constants::loadingScreenMinimumTimoutDuration, {});
    hideNoInternetScreen();
}

void WebViewViewController::webViewDidFailLoad()
{
    m_finished = true;
    m_failed = true;
    if (DeviceManager::sharedInstance().iPhone())
        ZarHUD::sharedHUD().hideAfterDelay(Constants::loadingScreenMinimumTimoutDuration, {});
    // A page that failed while the network is up is said as such, with the same way to try again.
    const platform::Reachability::Status status = platform::Reachability::shared().status();
    // An unknown status is worded as offline. A 404 with the network up gives "Page unavailable"
    // instead.
    const bool offline = status == platform::Reachability::Status::Offline || status == platform::Reachability::Status::Unknown;
    showNoInternetScreen(offline);
}

void WebViewViewController::showNoInternetScreen(bool offline)
{
    const QRectF frame = noInternetScreenFrame();
    // Built on the first failure and reused after that; the texts are set each time because the
    // reason can change between failures.
    if (!m_noInternetScreen)
        m_noInternetScreen = EmptyScreen::instanceFromNibWithType(EmptyScreenType::noInternet, this, frame, frame.center());
    if (!m_noInternetScreen)
        return;
    const EmptyScreen::Content content = EmptyScreen::content(EmptyScreenType::noInternet, Role::Unknown);
    if (m_noInternetScreen->titleLabel)
        m_noInternetScreen->titleLabel->setText(offline ? content.title.value_or(QString())
                                                        : platform::localized(QStringLiteral("Page unavailable")));
    if (m_noInternetScreen->descriptionLabel)
        m_noInternetScreen->descriptionLabel->setText(offline
                ? content.description.value_or(QString())
                : platform::localized(QStringLiteral("The page could not be loaded. Tap below to try again.")));
    // Hiding takes the screen off its parent, which also makes a Qt widget invisible, so it is
    // attached, placed, shown and raised above the browser again.
    view()->addSubview(m_noInternetScreen);
    placeNoInternetScreen();
    m_noInternetScreen->show();
    m_noInternetScreen->raise();
}

void WebViewViewController::hideNoInternetScreen()
{
    // Detached, not deleted, so a later failure can reuse it. Without a parent no view will delete
    // it, which leaves that to the destructor.
    if (m_noInternetScreen)
        m_noInternetScreen->setParent(nullptr);
}

void WebViewViewController::buttonTapped(EmptyScreen*)
{
    const QUrl address = addressToLoad();
    QTextBrowser* browser = pageView();
    if (address.isEmpty() || !browser)
        return;
    // The reload screen stays up during the retry and goes when a page has loaded; another failure
    // just refreshes its texts.
    load(address, browser);
    if (DeviceManager::sharedInstance().iPhone())
        ZarHUD::sharedHUD().show();
}

void WebViewViewController::navigateBack(QObject*)
{
    if (platform::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void WebViewViewController::backAction(QObject*)
{
    // On the tablet the page is closed as a modal through the navigation manager, while
    // navigateBack() stays inside the stack. The phone pops the page.
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().didDismissModal();
        return;
    }
    platform::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    navigation->popViewController(true);
    if (shouldHideNoInternetScreenWhenPoppingBack)
        makeSureNoConnectivityIndicatorIsHidden();
}

void WebViewViewController::cancel()
{
    backAction();
}
