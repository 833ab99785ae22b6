#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace platform::services {

// The ways of sharing a sheet can offer; a caller names those it does not want offered.
namespace ActivityType {
inline const QString postToWeibo = QStringLiteral("postToWeibo");
inline const QString print = QStringLiteral("print");
inline const QString copyToPasteboard = QStringLiteral("copyToPasteboard");
inline const QString assignToContact = QStringLiteral("assignToContact");
inline const QString saveToCameraRoll = QStringLiteral("saveToCameraRoll");
inline const QString airDrop = QStringLiteral("airDrop");
inline const QString openInIBooks = QStringLiteral("openInIBooks");
inline const QString addToReadingList = QStringLiteral("addToReadingList");
inline const QString mail = QStringLiteral("mail");
} // namespace ActivityType

struct ShareContent
{
    QString text;
    QUrl url;
    QString subject; // the subject line when the content goes out by mail
    QImage image; // a picture shared with the text; none when null
    QStringList excludedActivityTypes; // ActivityType values the sheet must not offer
};

// The share sheet: hands a link (and a text) to whatever the user picks.
class Share
{
public:
    static Share& shared();
    static void setShared(std::shared_ptr<Share> share);

    virtual ~Share() = default;

    // Shows the choices next to `anchor` (none: no choices are shown). `completion` tells
    // whether something was done with the content.
    virtual void share(
        const ShareContent& content, QWidget* anchor, std::function<void(bool completed)> completion = {})
        = 0;
};

// Records what it is asked to share and offers nothing (tests).
class RecordingShare : public Share
{
public:
    void share(const ShareContent& content, QWidget* anchor, std::function<void(bool completed)> completion = {}) override
    {
        shared.append(content);
        anchors.append(anchor);
        if (completion)
            completion(true);
    }
    QList<ShareContent> shared;
    QList<QWidget*> anchors;
};

} // namespace platform::services
