#include "platform/services/LocalWebPage.h"

#include "platform/services/EventLog.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::services {

bool LocalWebPage::open(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const bool allowed = url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
    EventLog::shared().record(QStringLiteral("web-page"), QStringLiteral("call"), QStringLiteral("open"),
        { { QStringLiteral("url"), url.toString(QUrl::FullyEncoded) }, { QStringLiteral("allowed"), allowed } });
    if (!allowed)
        return false;
    return m_opener ? m_opener(url) : QDesktopServices::openUrl(url);
}

QWidget* LocalWebPage::showHtml(const QString& title, const QString& html, QWidget* parent)
{
    auto* window = new QWidget(parent ? parent->window() : nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("webPageText"));
    // The browser fetches nothing: links go to the system browser, images stay out.
    browser->setOpenLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& url) { open(url); });
    browser->setHtml(html);
    layout->addWidget(browser);
    window->resize(parent ? parent->window()->size() : QSize(390, 844));
    EventLog::shared().record(QStringLiteral("web-page"), QStringLiteral("call"), QStringLiteral("showHtml"),
        { { QStringLiteral("title"), title } });
    window->show();
    return window;
}

} // namespace platform::services
