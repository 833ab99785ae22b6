#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// One posted notification. `sender` identifies who posted it (observers may filter on it);
// `object` carries the posted object itself when receivers need it.
struct Notification
{
    QString name;
    const void* sender = nullptr;
    QVariant object;
    QVariantMap userInfo;
};

class NotificationCenter;

// Keeps one observer registered for as long as it lives. Move-only; destroying or
// resetting it removes the observer, so an observer never outlives what holds its token.
class ObserverToken
{
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();
    bool isActive() const;

private:
    friend class NotificationCenter;
    struct Entry;
    ObserverToken(NotificationCenter* center, std::shared_ptr<Entry> entry);

    NotificationCenter* m_center = nullptr;
    std::shared_ptr<Entry> m_entry;
};

// Process-wide publish/subscribe by name. Delivery is synchronous, on the posting thread,
// to the observers registered when the post began, in the order they registered.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // Observes `name` (every name when empty) from `sender` (any sender when null) for as
    // long as the returned token lives.
    [[nodiscard]] ObserverToken addObserver(const QString& name, Handler handler, const void* sender = nullptr);

    // Observes for as long as `owner` lives; the observer is removed when `owner` is destroyed
    // and is never called once destruction has begun.
    void addObserver(QObject* owner, const QString& name, Handler handler, const void* sender = nullptr);
    // Removes every observer that `owner` registered (for `name` only, when one is given).
    void removeObservers(const QObject* owner, const QString& name = {});

    void post(const Notification& notification);
    void post(const QString& name, const QVariantMap& userInfo = {}, const void* sender = nullptr);
    // Posts on the main thread: at once when called there, otherwise queued to it.
    void postOnMainThread(const Notification& notification);

    int observerCount(const QString& name = {}) const;

private:
    friend class ObserverToken;
    void remove(const std::shared_ptr<ObserverToken::Entry>& entry);
    std::shared_ptr<ObserverToken::Entry> insert(const QString& name, Handler handler, const void* sender);

    mutable std::recursive_mutex m_mutex;
    std::vector<std::shared_ptr<ObserverToken::Entry>> m_entries;
};

} // namespace platform
