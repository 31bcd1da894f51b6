#pragma once

#include "CommandChannel.h"

#include <optional>
#include <utility>

// A value the instrument tells once per connection (its feature bitmap, its
// model), kept for that connection only. Nothing (not read) until it is
// kept, when it was kept as nothing (its reads did not agree), and once a
// new connection, or none, has followed the one it was read on: a value of
// the instrument connected before is never taken for the one connected now.
template <class T>
class ConnectionValue
{
public:
    void keep(std::optional<T> value)
    {
        m_value = std::move(value);
        m_connection = CommandChannel::connectionNumber();
    }

    std::optional<T> value() const
    {
        return m_connection == CommandChannel::connectionNumber() ? m_value : std::nullopt;
    }

private:
    std::optional<T> m_value;
    quint64 m_connection = 0;
};
