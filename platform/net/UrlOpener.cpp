/*
 * Checks an address by its scheme and passes it to the desktop, or to a list while recording.
 * open() asks canOpen() first in both modes, so a recording holds only addresses that would have
 * been handed over.
 */
#include "platform/net/UrlOpener.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace platform {

namespace {

// The number of a tel: or sms: address ("tel:+1 (212) 555-0100", "tel://2125550100").
QString numberPart(const QUrl& url)
{
    QString text = QUrl::fromPercentEncoding(url.toEncoded());
    text = text.mid(text.indexOf(u':') + 1);
    if (text.startsWith(QLatin1String("//")))
        text = text.mid(2);
    // "sms:2125550100?body=Hi" leaves "2125550100".
    const qsizetype query = text.indexOf(u'?');
    if (query >= 0)
        text = text.left(query);
    return text.trimmed();
}

bool isPhoneNumber(const QString& text)
{
    // The middle class demands at least one digit, so "+" or "()" alone fails.
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9 ()./*#,;-]*[0-9][0-9 ()./*#,;-]*$"));
    return pattern.match(text).hasMatch();
}

} // namespace

UrlOpener& UrlOpener::shared()
{
    static UrlOpener opener;
    return opener;
}

bool UrlOpener::canOpen(const QUrl& url) const
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return true; // an empty address still opens a blank message
    if (scheme == QLatin1String("sms")) {
        const QString number = numberPart(url);
        // Composer drafts such as "sms:?body=Hi" name no recipient and depend on the empty number
        // passing.
        return number.isEmpty() || isPhoneNumber(number);
    }
    if (scheme == QLatin1String("tel"))
        return isPhoneNumber(numberPart(url));
    return false;
}

bool UrlOpener::open(const QUrl& url)
{
    if (!canOpen(url))
        return false;
    if (m_recording) {
        m_recorded.append(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setRecording(bool recording)
{
    // Switching recording on again while it is running keeps the list.
    if (recording && !m_recording)
        m_recorded.clear();
    m_recording = recording;
}

} // namespace platform
