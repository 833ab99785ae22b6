#pragma once

#include <QJsonValue>

#include <utility>

// A list field of a record that is read from its part of the answer the first time it is asked for:
// a page of listings carries many values only a detail screen shows. It reads and writes as the list
// itself (size, at, range-for, assignment, comparison), so holders use it as they would the list.
// Copies carry the unread part with them and read it on their own.
template <class T>
class ReadWhenAsked
{
public:
    // Reads `source` into `value`, which holds what the field held before (a reader may keep it).
    using Reader = void (*)(const QJsonValue& source, T& value);

    ReadWhenAsked() = default;
    ReadWhenAsked(const T& value)
        : m_value(value)
    {
    }
    ReadWhenAsked& operator=(const T& value)
    {
        m_value = value;
        m_reader = nullptr;
        m_source = QJsonValue();
        return *this;
    }
    ReadWhenAsked& operator=(T&& value)
    {
        m_value = std::move(value);
        m_reader = nullptr;
        m_source = QJsonValue();
        return *this;
    }

    // Keeps `source` to be read by `reader` when the field is first asked for. A part still unread is
    // read first when the reader builds on the value before it; otherwise it is dropped.
    void readWhenAsked(QJsonValue source, Reader reader, bool buildsOnPrevious = false)
    {
        if (buildsOnPrevious)
            get();
        m_source = std::move(source);
        m_reader = reader;
    }
    bool isUnread() const { return m_reader != nullptr; }

    T& get()
    {
        readNow();
        return m_value;
    }
    const T& get() const
    {
        readNow();
        return m_value;
    }
    operator T&() { return get(); }
    operator const T&() const { return get(); }

    // The list's own calls.
    auto size() const { return get().size(); }
    bool isEmpty() const { return get().isEmpty(); }
    decltype(auto) at(qsizetype i) const { return get().at(i); }
    decltype(auto) operator[](qsizetype i) { return get()[i]; }
    decltype(auto) operator[](qsizetype i) const { return get()[i]; }
    decltype(auto) first() { return get().first(); }
    decltype(auto) first() const { return get().first(); }
    auto begin() { return get().begin(); }
    auto end() { return get().end(); }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    auto cbegin() const { return get().cbegin(); }
    auto cend() const { return get().cend(); }
    void clear() { *this = T(); }
    template <class V>
    void append(V&& value)
    {
        get().append(std::forward<V>(value));
    }
    template <class P>
    auto removeIf(P pred)
    {
        return get().removeIf(pred);
    }
    template <class V>
    bool contains(const V& value) const
    {
        return get().contains(value);
    }

    friend bool operator==(const ReadWhenAsked& a, const ReadWhenAsked& b) { return a.get() == b.get(); }
    friend bool operator==(const ReadWhenAsked& a, const T& b) { return a.get() == b; }

private:
    void readNow() const
    {
        if (!m_reader)
            return;
        const Reader reader = std::exchange(m_reader, nullptr);
        const QJsonValue source = std::exchange(m_source, QJsonValue());
        reader(source, m_value);
    }

    mutable T m_value;
    mutable QJsonValue m_source;
    mutable Reader m_reader = nullptr;
};
