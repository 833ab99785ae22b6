#pragma once

#include <QObject>
#include <QPointer>

// A delegate held without ownership. When the delegate is also a QObject (a screen), it reads as
// absent once that object is gone, so a view that outlives its screen never calls into freed memory.
template<class T> class WeakDelegate
{
public:
    WeakDelegate() = default;
    WeakDelegate(T* delegate) { *this = delegate; }
    WeakDelegate& operator=(T* delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_guarded = !m_object.isNull();
        return *this;
    }
    T* get() const { return m_guarded && m_object.isNull() ? nullptr : m_delegate; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_guarded = false;
};
