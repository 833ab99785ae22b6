#pragma once

#include <functional>
#include <mutex>
#include <optional>

namespace UIConstants {

// A metric worked out once, on its first read, with the screen size of that moment, and then
// kept for the life of the process. It reads like a plain value; metrics that must follow the
// current screen are functions instead.
template<typename T> class Stored
{
public:
    explicit Stored(std::function<T()> make)
        : m_make(std::move(make))
    {
    }
    Stored(const Stored&) = delete;
    Stored& operator=(const Stored&) = delete;

    const T& value() const
    {
        std::call_once(m_once, [this] { m_value.emplace(m_make()); });
        return *m_value;
    }
    operator const T&() const { return value(); }
    const T* operator->() const { return &value(); }

private:
    std::function<T()> m_make;
    mutable std::once_flag m_once;
    mutable std::optional<T> m_value;
};

} // namespace UIConstants
