#pragma once

#include "http/BodyStore.h"
#include "http/ChunkFraming.h"
#include "http/HeadRules.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

using RequestParser = boost::beast::http::request_parser<GrowingBody>;

// A new parser for the next request: its head bounded, its body's bound its route's (known once the
// head is checked), and the head read alone first.
void renewParser(std::optional<RequestParser>& parser);

// What one feeding of a head did: its refusal; whether any of it has come (empty lines before a
// request are passed over); whether it is whole, its lines looked at (`headBytes` emptied).
struct HeadFed
{
    Refusal refusal;
    bool begun = false;
    bool done = false;
};

// Feeds the parser what of `buffer` is the head, and takes it from the buffer; `headBytes` keeps what
// the parser took of it until it is whole, for the look at its lines.
HeadFed feedHead(RequestParser& parser, boost::beast::flat_buffer& buffer, std::string& headBytes);

// What one feeding of a body did: its refusal, or whether the body came further.
struct BodyFed
{
    Refusal refusal;
    bool progressed = false;
};

// Feeds the parser what of `buffer` it may take, and takes it from the buffer: a chunked body's
// framing is followed ahead of it (`chunks`), and its trailers read and dropped. `overBound` is the
// words of a body past its bound.
BodyFed feedBody(RequestParser& parser, ChunkFraming& chunks, boost::beast::flat_buffer& buffer, const std::string& overBound);

// A body's deadlines: kBodyStallSeconds after its last progress, and the whole body its head's time
// and its bytes at the least rate taken, from its start, never moved by a trickle. A chunked body's
// length is known as it comes: its bytes so far and kChunkedAllowance more.
struct BodyDeadline
{
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kChunkedAllowance = 1024 * 1024;

    Clock::time_point start, lastProgress;
    std::optional<std::uint64_t> length;

    void begin(std::optional<std::uint64_t> declared);
    // The deadline of what is still to come, `received` bytes having come.
    Clock::time_point next(std::size_t received) const;
};

} // namespace standin
