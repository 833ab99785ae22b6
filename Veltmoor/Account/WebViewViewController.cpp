#include "Veltmoor/Account/WebViewViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Search/RangePickerSupport.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/net/HttpTransport.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QFile>
#include <QIcon>
#include <QTextBrowser>
#include <QUrl>

namespace {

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

} // namespace

WebViewViewController::WebViewViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

WebViewViewController::~WebViewViewController()
{
    if (m_request)
        m_request->cancelWithoutCompletion();
}

void WebViewViewController::loadView()
{
    auto* root = new WebPageView;
    root->setBackgroundColor(Qt::white);
    auto* browser = new QTextBrowser(root);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setOpenLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this,
        [](const QUrl& link) { platform::UrlOpener::shared().open(link); });
    root->browser = browser;
    m_browser = browser;
    setView(root);
}

void WebViewViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    setTitle(screenTitle);
    navigationItem()->setTitle(screenTitle);
    if (shouldDisplayNavBack) {
        QPointer<WebViewViewController> self(this);
        const QIcon back = RangePickerSupport::icon(QStringLiteral("chevronLeft"));
        navigationItem()->setLeftBarButtonItem(
            new platform::BarButtonItem(back, platform::BarButtonItem::Style::done, [self] {
                if (self && self->navigationController())
                    self->navigationController()->popViewController(true);
            }));
    }
    if (modalFrame)
        view()->setFrame(*modalFrame);
    load();
}

void WebViewViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    if (modalFrame)
        view()->setFrame(*modalFrame);
}

void WebViewViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    if (shouldHideNoInternetScreenWhenPoppingBack)
        makeSureNoConnectivityIndicatorIsHidden();
}

void WebViewViewController::load()
{
    const QUrl url(urlToLoad);
    if (!url.isValid() || url.isEmpty()) {
        m_finished = true;
        return;
    }
    if (url.isLocalFile() || url.scheme() == QLatin1String("qrc")) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : u':' + url.path();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && m_browser)
            m_browser->setHtml(QString::fromUtf8(file.readAll()));
        m_finished = true;
        return;
    }
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) {
        m_finished = true;
        return;
    }
    platform::HttpRequest request;
    request.url = url;
    QPointer<WebViewViewController> self(this);
    m_request = platform::HttpTransport::shared().send(request, [self](const platform::HttpResponse& response) {
        if (!self)
            return;
        self->m_finished = true;
        self->m_request.reset();
        if (!self->m_browser)
            return;
        if (response.succeeded() && response.statusCode < 400)
            self->m_browser->setHtml(QString::fromUtf8(response.body));
        else
            self->m_browser->setPlainText(QStringLiteral("The page could not be loaded."));
    });
}
