// How a finding or a field is matched against the tables of KnownFindings.h.

#include "Veltmoor/App/crawl/KnownFindings.h"

#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "platform/ui/Device.h"
#include "platform/ui/ViewController.h"

namespace veltmoor::crawl {

// The first row that matches in table order decides, so a narrower row must stand above a wider
// one. The pointer returned is the table's own literal; null means the finding is not known.
const char* knownReason(Device device, Role role, const QString& screen, const QString& finding)
{
    for (const KnownFinding& known : knownFindings) {
        // Returning such a row's null would end the search as if nothing matched.
        if (!known.reason)
            continue;
        // Only the first character is read to tell an empty column, so it may be "" but not null.
        if (*known.device && QString::fromLatin1(known.device) != QLatin1String(deviceName(device)))
            continue;
        if (*known.role && QString::fromLatin1(known.role) != QLatin1String(roleName(role)))
            continue;
        // The finding is a prefix: "202" on "building detail" covers "2021" and "2024" alike.
        if ((*known.screen && screen != QString::fromUtf8(known.screen))
            || !finding.startsWith(QString::fromUtf8(known.finding)))
            continue;
        return known.reason;
    }
    return nullptr;
}

// `typed` must not be empty: every text contains the empty string, so each thread's unsent text
// would be taken.
bool typingKept(const QString& field, const QString& typed)
{
    if (!field.startsWith(QLatin1String("messageInput")))
        return false;
    // A thread screen that went with its screen is gone first: only one still standing keeps anything.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool kept = false;
    ConversationsManager& store = ConversationsManager::SharedManager();
    const QStringList threads = store.unsentTexts().keys();
    for (const QString& thread : threads)
        if (store.unsentTexts().value(thread).contains(typed)) {
            kept = true;
            store.takeUnsentText(thread);
        }
    // Searched even after a match in the store, so that no second copy stays behind in an input.
    for (platform::ViewController* screen : platform::ViewController::allViewControllers())
        if (auto* chat = qobject_cast<ChatViewController*>(screen);
            chat && chat->messageInputTextView && chat->messageInputTextView->text().contains(typed)) {
            kept = true;
            chat->messageInputTextView->setText(QString());
        }
    return kept;
}

bool typingNotAsked(const QString& screen, const QString& field)
{
    for (const TypingNotAsked& known : typingNotAskedFor) {
        if (!known.reason)
            continue;
        // An empty field column takes every field of its screen, since any name starts with "".
        if ((*known.screen && screen != QString::fromUtf8(known.screen)) || !field.startsWith(QString::fromUtf8(known.field)))
            continue;
        return true;
    }
    return false;
}

} // namespace veltmoor::crawl
