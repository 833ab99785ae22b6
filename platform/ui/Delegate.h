#pragma once

#include <memory>

namespace platform {

// What an input's delegate is made of, so that the input never asks one that is gone. A screen is
// often the delegate of the fields inside it, and when it goes its own parts go first: its base's
// teardown then ends the editing still under way, and the field would tell the screen's own methods,
// which reach members already destroyed. A DelegateRef to it is null from the delegate's destructor on.
class Delegate
{
public:
    Delegate() = default;
    // A copy is a delegate of its own, which no input refers to yet.
    Delegate(const Delegate&) { }
    Delegate& operator=(const Delegate&) { return *this; }
    virtual ~Delegate() = default;

private:
    template <class T>
    friend class DelegateRef;
    // Held by the delegate alone; its destructor releases it, which every DelegateRef to it sees.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

// An input's pointer to its delegate (a Delegate): the delegate while it lives, null once its
// destructor has begun.
template <class T>
class DelegateRef
{
public:
    DelegateRef() = default;
    DelegateRef(T* delegate)
        : m_delegate(delegate)
    {
        if (delegate)
            m_alive = static_cast<const Delegate*>(delegate)->m_alive;
    }
    T* get() const { return m_alive.expired() ? nullptr : m_delegate; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    T* m_delegate = nullptr;
    std::weak_ptr<const bool> m_alive;
};

} // namespace platform
