#pragma once

#include <memory>

namespace platform {

// What a view's delegate or data source is made of, so that the view never asks one that is gone. A screen
// is often the delegate of the views inside it, and when it goes its own parts go first: its base's
// teardown then ends the editing still under way, and the field, the views it tells in turn (a tag's
// bubble, its cell, its list, the form around it) would tell the screen's own methods, which reach members
// already destroyed; a view's own teardown likewise asks the views inside it, whose delegates are its
// own bases. A DelegateRef to it is null from the delegate's destructor on. A class that is a screen or a
// view names that base first, so that its delegate bases go before it.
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

// A view's pointer to its delegate or data source (a Delegate): the delegate while it lives, null once its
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
