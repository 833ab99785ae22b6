/*
 * Sharing here means copying to the pasteboard and, where an anchor is given, opening a small menu
 * at it that can also start an e-mail. share() handles links and text and passes a lone picture to
 * sharePhoto(). Both call the completion before their menu opens, so its result says nothing about
 * what is picked there. They share m_menu, which holds the latest menu.
 */
#include "platform/services/LocalShare.h"

#include "platform/services/EventLog.h"
#include "platform/ui/ScreenDialog.h"
#include "platform/ui/Pasteboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QWidget>

namespace platform::services {

// Each value is percent-encoded before the parts are joined, so an ampersand inside one cannot
// start a new field: subject "A b" and text "C&D" give ?subject=A%20b&body=C%26D. Text and link
// are set apart by an empty line. With nothing to say, the bare scheme remains.
QUrl LocalShare::mailUrl(const ShareContent& content)
{
    QStringList body;
    if (!content.text.isEmpty())
        body.append(content.text);
    if (content.url.isValid())
        body.append(content.url.toString(QUrl::FullyEncoded));
    QByteArrayList items;
    if (!content.subject.isEmpty())
        items.append("subject=" + QUrl::toPercentEncoding(content.subject));
    if (!body.isEmpty())
        items.append("body=" + QUrl::toPercentEncoding(body.join(QStringLiteral("\n\n"))));
    QByteArray text = "mailto:";
    if (!items.isEmpty())
        text += '?' + items.join('&');
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

void LocalShare::share(const ShareContent& content, QWidget* anchor, std::function<void(bool completed)> completion)
{
    // A valid link wins over the text, which then reaches only the log and the mail body.
    const QString copied = content.url.isValid() ? content.url.toString() : content.text;
    // A caller that leaves copying out gets the menu only.
    const bool copies = !content.excludedActivityTypes.contains(ActivityType::copyToPasteboard);
    if (copies && !copied.isEmpty())
        Pasteboard::general().setString(copied);
    // A photo alone is copied as a picture, and the menu says so: there is no link to mail.
    if (copied.isEmpty() && !content.image.isNull()) {
        sharePhoto(content, anchor, copies, std::move(completion));
        return;
    }
    EventLog::shared().record(QStringLiteral("share"), QStringLiteral("call"), QStringLiteral("share"),
        { { QStringLiteral("url"), content.url.toString(QUrl::FullyEncoded) }, { QStringLiteral("text"), content.text },
            { QStringLiteral("subject"), content.subject }, { QStringLiteral("image"), !content.image.isNull() },
            { QStringLiteral("excluded"), content.excludedActivityTypes.join(u',') } });
    if (completion)
        completion(!copied.isEmpty());
    if (!anchor || copied.isEmpty())
        return;

    // A menu still open from an earlier share goes first. Menus also delete themselves on closing,
    // so m_menu must forget one that is gone, or it would be deleted twice here.
    delete m_menu.data();
    auto* menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (copies)
        menu->addAction(tr("Link copied"))->setEnabled(false);
    if (content.excludedActivityTypes.contains(ActivityType::mail)) {
        m_menu = menu;
        ScreenDialog::popup(menu, anchor);
        return;
    }
    QAction* mail = menu->addAction(tr("Send by E-mail…"));
    mail->setObjectName(QStringLiteral("shareByMail"));
    // Built now and captured by value, because content is the caller's and may no longer exist
    // when the entry is picked.
    const QUrl link = mailUrl(content);
    connect(mail, &QAction::triggered, this, [this, link] {
        EventLog::shared().record(QStringLiteral("share"), QStringLiteral("call"), QStringLiteral("mail"));
        if (m_opener)
            m_opener(link);
        else
            QDesktopServices::openUrl(link);
    });
    m_menu = menu;
    ScreenDialog::popup(menu, anchor);
}

void LocalShare::sharePhoto(
    const ShareContent& content, QWidget* anchor, bool copies, std::function<void(bool completed)> completion)
{
    if (copies)
        Pasteboard::general().setImage(content.image);
    EventLog::shared().record(QStringLiteral("share"), QStringLiteral("call"), QStringLiteral("share"),
        { { QStringLiteral("image"), true }, { QStringLiteral("copied"), copies },
            { QStringLiteral("excluded"), content.excludedActivityTypes.join(u',') } });
    if (completion)
        completion(copies);
    // The menu would hold nothing but the copied notice, so without a copy there is none, and the
    // completion has already been given false.
    if (!anchor || !copies)
        return;
    delete m_menu.data();
    auto* menu = new QMenu(anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("sharePhotoCopied"));
    menu->addAction(tr("Photo copied"))->setEnabled(false);
    m_menu = menu;
    ScreenDialog::popup(menu, anchor);
}

} // namespace platform::services
