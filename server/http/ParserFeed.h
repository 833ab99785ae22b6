#pragma once

#include "http/BodyStore.h"
#include "http/ChunkFraming.h"
#include "http/HeadRules.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>

#include <string>

namespace standin {

using RequestParser = boost::beast::http::request_parser<GrowingBody>;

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

} // namespace standin
