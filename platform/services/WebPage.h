#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class QWidget;

namespace platform::services {

// Web pages the app shows but does not render itself: in the system browser, or, for a
// simple page whose HTML the app has, in a plain text browser window.
class WebPage
{
public:
    static WebPage& shared();
    static void setShared(std::shared_ptr<WebPage> page);

    virtual ~WebPage() = default;

    // Opens an http(s) page in the system browser; false for other schemes or on failure.
    virtual bool open(const QUrl& url) = 0;
    // Shows simple HTML in a window of its own above `parent`'s window; returns the window
    // (deleted when closed).
    virtual QWidget* showHtml(const QString& title, const QString& html, QWidget* parent = nullptr) = 0;
};

} // namespace platform::services
