#include "http/ChunkFraming.h"

#include "http/HttpServer.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace standin {

std::size_t ChunkFraming::scan(std::string_view bytes)
{
    std::size_t at = m_ahead;
    // The parser takes the CRLF after a chunk's data together with the next chunk's size line:
    // it is given neither until both have come.
    std::optional<std::size_t> lineBefore;
    while (at < bytes.size() && m_refusal == 0 && m_step != Step::trailers) {
        if (m_step == Step::size) {
            const std::size_t end = bytes.find('\n', at);
            if (end == std::string_view::npos) {
                if (lineBefore) {
                    at = *lineBefore;
                    m_step = Step::dataEnd;
                }
                break;
            }
            // A line ended by a bare LF is refused at once (the parser would wait for its CRLF).
            if (end == at || bytes[end - 1] != '\r') {
                refuse(400, "A chunk's size line ends in a bare LF");
                break;
            }
            const std::size_t lineStart = lineBefore.value_or(at);
            lineBefore.reset();
            std::size_t digits = 0;
            std::uint64_t size = 0;
            while (at + digits < end && std::isxdigit(static_cast<unsigned char>(bytes[at + digits]))) {
                const char c = char(std::tolower(static_cast<unsigned char>(bytes[at + digits])));
                size = size * 16 + std::uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
                ++digits;
            }
            if (digits > kMaxSizeDigits) {
                refuse(400, "A chunk size has more than " + std::to_string(kMaxSizeDigits) + " digits");
                break;
            }
            at = end + 1;
            // What is not a size line the parser refuses.
            if (digits == 0)
                break;
            m_remaining = size;
            m_step = size == 0 ? Step::trailers : Step::data;
            if (size == 0) {
                // The parser reads the last chunk with what follows it, in one: it is given it
                // once the trailers have been read, without them.
                m_finalFrom = lineStart;
                m_finalTo = at;
                at = lineStart;
            }
        } else if (m_step == Step::data) {
            const std::size_t taken = std::size_t(std::min<std::uint64_t>(m_remaining, bytes.size() - at));
            at += taken;
            m_remaining -= taken;
            if (m_remaining == 0)
                m_step = Step::dataEnd;
            lineBefore.reset();
        } else if (m_step == Step::dataEnd) {
            // The CRLF after a chunk's data (the parser checks it is one).
            const std::size_t end = bytes.find('\n', at);
            if (end == std::string_view::npos)
                break;
            if (end != at + 1 || bytes[at] != '\r') {
                refuse(400, "A chunk's data is not followed by CRLF");
                break;
            }
            lineBefore = at;
            at = end + 1;
            m_step = Step::size;
        }
    }
    // The bytes ended right after a chunk's CRLF: it waits for the size line that follows, as above
    // (given alone, the parser leaves it, and the last chunk would be looked for after it).
    if (lineBefore && m_step == Step::size && m_refusal == 0) {
        at = *lineBefore;
        m_step = Step::dataEnd;
    }
    m_ahead = at;
    if (m_step == Step::trailers && m_refusal == 0)
        readTrailers(bytes.substr(m_finalTo));
    return at;
}

void ChunkFraming::consumed(std::size_t used)
{
    m_ahead -= std::min(used, m_ahead);
    if (m_step == Step::trailers) {
        m_finalFrom -= std::min(used, m_finalFrom);
        m_finalTo -= std::min(used, m_finalTo);
    }
}

void ChunkFraming::refuse(int status, std::string text)
{
    m_refusal = status;
    m_refusalText = std::move(text);
}

void ChunkFraming::readTrailers(std::string_view bytes)
{
    if (m_trailersDone)
        return;
    std::size_t at = 0;
    for (;;) {
        if (const std::size_t lf = bytes.find('\n', at); lf != std::string_view::npos && (lf == at || bytes[lf - 1] != '\r')) {
            refuse(400, "A trailer line ends in a bare LF");
            return;
        }
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string_view::npos) {
            if (bytes.size() > kMaxHeadBytes)
                refuse(431, "The trailers are over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
            return;
        }
        const std::string_view line = bytes.substr(at, end - at);
        if (line.empty()) {
            m_trailersDone = true;
            m_trailerBytes = end + 2;
            return;
        }
        const std::size_t colon = line.find(':');
        const bool named = colon != std::string_view::npos && colon > 0
            && std::all_of(line.begin(), line.begin() + std::ptrdiff_t(colon), [](char c) {
                   return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
               });
        if (!named || line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
            refuse(400, "A trailer line is malformed");
            return;
        }
        at = end + 2;
        if (at > kMaxHeadBytes) {
            refuse(431, "The trailers are over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
            return;
        }
    }
}

} // namespace standin
