#pragma once

#include <functional>
#include <mutex>
#include <optional>

namespace UIConstants {

// The device a stored metric is worked out for: its idiom and its screen (its size upright, its scale and
// whether it has a notch). Turning the device changes none of them.
struct StoredDevice
{
    bool pad = false;
    double portraitWidth = 0;
    double portraitHeight = 0;
    double scale = 0;
    bool notch = false;
    friend bool operator==(const StoredDevice&, const StoredDevice&) = default;
};
StoredDevice currentStoredDevice();

// A metric worked out on its first read, with the screen size of that moment, and then kept for as long
// as the device is that one: a rotation keeps it, and as the app runs on one device all its life it is
// worked out once. A read on another device (a tablet's metric read after a phone's screens ran in the
// same process, as the tests do) works it out again for that one: a value made with a phone's screen is
// never a tablet's, whichever device read it first. It reads like a plain value; metrics that must
// follow the current screen are functions instead.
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
        const StoredDevice device = currentStoredDevice();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_value || !(m_device == device)) {
            m_value.emplace(m_make());
            m_device = device;
        }
        return *m_value;
    }
    operator const T&() const { return value(); }
    const T* operator->() const { return &value(); }

private:
    std::function<T()> m_make;
    mutable std::mutex m_mutex;
    mutable std::optional<T> m_value;
    mutable StoredDevice m_device;
};

} // namespace UIConstants
