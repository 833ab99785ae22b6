/*
 * Sends web addresses to the system browser and shows supplied HTML in a text view, as a layer of
 * the device's screen or as a window of its own. Links clicked in that view come back through
 * open(), so the same address check and log entry apply to them.
 */
#include "platform/services/LocalWebPage.h"

#include "platform/services/EventLog.h"
#include "platform/ui/ScreenDialog.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::services {

bool LocalWebPage::open(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const bool allowed = url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
    // Recorded before the refusal below, so refused addresses show up in the log too.
    EventLog::shared().record(QStringLiteral("web-page"), QStringLiteral("call"), QStringLiteral("open"),
        { { QStringLiteral("url"), url.toString(QUrl::FullyEncoded) }, { QStringLiteral("allowed"), allowed } });
    if (!allowed)
        return false;
    return m_opener ? m_opener(url) : QDesktopServices::openUrl(url);
}

QWidget* LocalWebPage::showHtml(const QString& title, const QString& html, QWidget* parent)
{
    // A layer of the device's screen; a window of its own only without one.
    platform::Window* layer = ScreenDialog::openFullScreenLayer(parent);
    QWidget* window
        = layer ? static_cast<QWidget*>(layer) : new QWidget(parent ? parent->window() : nullptr, Qt::Window);
    // The widget deletes itself when closed, so a caller that keeps the returned pointer has to
    // track its lifetime, for instance with a QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (layer) {
        // A layer has no frame to close it by: the page brings its own way out.
        layer->setBackgroundColor(Qt::white);
        auto* done = new QPushButton(QObject::tr("Done"), window);
        done->setObjectName(QStringLiteral("localWebPageClose"));
        QObject::connect(done, &QPushButton::clicked, window, &QWidget::close);
        layout->addWidget(done, 0, Qt::AlignRight);
    }
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("webPageText"));
    // The browser fetches nothing: links go to the system browser, images stay out.
    browser->setOpenLinks(false);
    // The browser is the connection's context, which ends the connection with the browser; the
    // lambda still calls into this object, which has to outlive the window.
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& url) { open(url); });
    browser->setHtml(html);
    layout->addWidget(browser);
    if (!layer)
        window->resize(parent ? parent->window()->size() : QSize(390, 844));
    EventLog::shared().record(QStringLiteral("web-page"), QStringLiteral("call"), QStringLiteral("showHtml"),
        { { QStringLiteral("title"), title } });
    window->show();
    return window;
}

} // namespace platform::services
