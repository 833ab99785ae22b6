#pragma once

#include "platform/services/WebPage.h"

#include <functional>

namespace platform::services {

// Opens pages through the URL opener (QDesktopServices unless replaced) and shows HTML
// in a QTextBrowser whose links open in the system browser. Recorded in the EventLog as
// service "web-page".
class LocalWebPage : public WebPage
{
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    bool open(const QUrl& url) override;
    QWidget* showHtml(const QString& title, const QString& html, QWidget* parent = nullptr) override;

    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

private:
    UrlOpener m_opener;
};

} // namespace platform::services
