#pragma once

#include <QList>
#include <QUrl>

namespace platform {

// Hands web, mail, message and phone addresses to the desktop. Main thread only.
class UrlOpener
{
public:
    static UrlOpener& shared();

    // http(s) with a host, mailto:, sms: (with or without a number) and tel: with a number.
    bool canOpen(const QUrl& url) const;
    // Opens what canOpen() accepts; false when it was refused or the desktop could not open it.
    bool open(const QUrl& url);

    // While recording (tests), open() keeps the addresses it accepts instead of opening them;
    // starting to record forgets what an earlier recording kept.
    void setRecording(bool recording);
    bool isRecording() const { return m_recording; }
    QList<QUrl> recordedUrls() const { return m_recorded; }
    void clearRecordedUrls() { m_recorded.clear(); }

private:
    bool m_recording = false;
    QList<QUrl> m_recorded;
};

} // namespace platform
