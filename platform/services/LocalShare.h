#pragma once

#include "platform/services/Share.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

namespace platform::services {

// Copies the link (or, without one, the text) to the clipboard at once, then offers to
// send the content by mail in a small menu at the anchor. A photo without a link or text is
// copied as a picture, and the menu says "Photo copied". Mail opens through the URL
// opener (QDesktopServices unless replaced). Recorded in the EventLog as service "share".
class LocalShare : public QObject, public Share
{
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    void share(
        const ShareContent& content, QWidget* anchor, std::function<void(bool completed)> completion = {}) override;

    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    // The mailto: link for the content: subject, and the text followed by the link.
    static QUrl mailUrl(const ShareContent& content);
    // The menu while it is shown (tests trigger its actions).
    QMenu* currentMenu() const { return m_menu.data(); }

private:
    void sharePhoto(const ShareContent& content, QWidget* anchor, bool copies, std::function<void(bool completed)> completion);

    UrlOpener m_opener;
    QPointer<QMenu> m_menu;
};

} // namespace platform::services
