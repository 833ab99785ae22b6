#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace platform {

struct ObserverToken::Entry
{
    QString name;
    NotificationCenter::Handler handler;
    const void* sender = nullptr;
    bool hasOwner = false;
    QPointer<QObject> owner;
    QMetaObject::Connection ownerConnection;
    std::atomic<bool> active { true };
};

ObserverToken::ObserverToken(NotificationCenter* center, std::shared_ptr<Entry> entry)
    : m_center(center)
    , m_entry(std::move(entry))
{
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_center(std::exchange(other.m_center, nullptr))
    , m_entry(std::move(other.m_entry))
{
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        reset();
        m_center = std::exchange(other.m_center, nullptr);
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

ObserverToken::~ObserverToken()
{
    reset();
}

void ObserverToken::reset()
{
    // An entry no longer active was removed already, or its centre has gone (an observer may destroy the centre
    // while it delivers): nothing is left to remove it from.
    if (m_center && m_entry && m_entry->active)
        m_center->remove(m_entry);
    m_center = nullptr;
    m_entry.reset();
}

bool ObserverToken::isActive() const
{
    return m_entry && m_entry->active;
}

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter()
{
    std::lock_guard lock(m_mutex);
    for (auto& entry : m_entries) {
        entry->active = false;
        QObject::disconnect(entry->ownerConnection);
    }
    m_entries.clear();
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

std::shared_ptr<ObserverToken::Entry> NotificationCenter::insert(const QString& name, Handler handler,
                                                                  const void* sender)
{
    auto entry = std::make_shared<ObserverToken::Entry>();
    entry->name = name;
    entry->handler = std::move(handler);
    entry->sender = sender;
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
    return entry;
}

ObserverToken NotificationCenter::addObserver(const QString& name, Handler handler, const void* sender)
{
    return ObserverToken(this, insert(name, std::move(handler), sender));
}

void NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler, const void* sender)
{
    Q_ASSERT(owner);
    if (!owner)
        return;
    auto entry = insert(name, std::move(handler), sender);
    entry->hasOwner = true;
    entry->owner = owner;
    std::weak_ptr<ObserverToken::Entry> weak = entry;
    entry->ownerConnection = QObject::connect(owner, &QObject::destroyed, [this, weak] {
        if (auto e = weak.lock())
            remove(e);
    });
}

void NotificationCenter::removeObservers(const QObject* owner, const QString& name)
{
    std::vector<std::shared_ptr<ObserverToken::Entry>> gone;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries) {
            if (entry->hasOwner && entry->owner == owner && (name.isEmpty() || entry->name == name))
                gone.push_back(entry);
        }
    }
    for (const auto& entry : gone)
        remove(entry);
}

void NotificationCenter::remove(const std::shared_ptr<ObserverToken::Entry>& entry)
{
    std::lock_guard lock(m_mutex);
    entry->active = false;
    QObject::disconnect(entry->ownerConnection);
    std::erase(m_entries, entry);
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<std::shared_ptr<ObserverToken::Entry>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_entries) {
            if (!entry->name.isEmpty() && entry->name != notification.name)
                continue;
            if (entry->sender && entry->sender != notification.sender)
                continue;
            targets.push_back(entry);
        }
    }
    for (const auto& entry : targets) {
        // An observer removed by an earlier one in this same post is not called, nor is one
        // whose owner is already being destroyed.
        if (!entry->active)
            continue;
        if (entry->hasOwner && entry->owner.isNull())
            continue;
        entry->handler(notification);
    }
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo, const void* sender)
{
    post(Notification { name, sender, QVariant(), userInfo });
}

void NotificationCenter::postOnMainThread(const Notification& notification)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        post(notification);
        return;
    }
    QMetaObject::invokeMethod(app, [this, notification] { post(notification); }, Qt::QueuedConnection);
}

int NotificationCenter::observerCount(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const auto& e) { return name.isEmpty() || e->name == name; }));
}

} // namespace platform
