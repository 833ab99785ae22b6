#pragma once

#include "http/BodyStore.h"
#include "http/ChunkFraming.h"
#include "http/HeadRules.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>

#include <string>

namespace standin {

using RequestParser = boost::beast::http::request_parser<GrowingBody>;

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
