#pragma once

#include "platform/core/Error.h"

#include <utility>
#include <variant>

// What an endpoint operation completes with: a value, or the error that stopped it.
template<typename T, typename E = platform::Error> class APIResponse
{
public:
    using Value = T;

    static APIResponse success(T value) { return APIResponse(std::in_place_index<0>, std::move(value)); }
    static APIResponse error(E error) { return APIResponse(std::in_place_index<1>, std::move(error)); }

    bool isSuccess() const { return m_value.index() == 0; }
    bool isError() const { return m_value.index() == 1; }

    // Only valid for the matching case.
    const T& value() const { return std::get<0>(m_value); }
    const E& error() const { return std::get<1>(m_value); }

    // Null for the other case.
    const T* valueIfSuccess() const { return std::get_if<0>(&m_value); }
    const E* errorIfFailed() const { return std::get_if<1>(&m_value); }
    // The error that stopped it, or an empty one: for a prompt over an answer that came but held nothing
    // usable, which says the connection message as it would for no answer.
    E failure() const { return isError() ? error() : E(); }

private:
    template<std::size_t I, typename V>
    APIResponse(std::in_place_index_t<I> index, V&& value)
        : m_value(index, std::forward<V>(value))
    {
    }

    std::variant<T, E> m_value;
};
