#include "RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace standin {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && !std::strchr("\"(),/:;<=>?@[\\]{}", c);
    });
}

// A chunk's size line may carry extensions; what it may not be is longer than this.
constexpr std::size_t kMaxChunkLine = 1024;

} // namespace

std::optional<std::string> RequestHead::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return std::nullopt;
}

RequestFramer::State RequestFramer::advance(const std::string& buffer)
{
    switch (m_state) {
    case State::Head:
        m_state = readHead(buffer);
        break;
    case State::Body:
        m_state = readBody(buffer);
        break;
    default:
        break;
    }
    return m_state;
}

void RequestFramer::refuse(int status, std::string message)
{
    m_refusal = { status, std::move(message) };
    m_state = State::Refused;
}

RequestFramer::State RequestFramer::readHead(const std::string& buffer)
{
    // Looked for from a little before where the last look ended, so a blank line split between two
    // reads is found and no byte is looked at twice more.
    const std::size_t from = m_scanned > 3 ? m_scanned - 3 : 0;
    const std::size_t blank = buffer.find("\r\n\r\n", from);
    // A request line past its bound is the address's length (a list in a query string), told apart
    // from too many headers.
    const std::size_t firstLine = buffer.find("\r\n");
    if ((firstLine == std::string::npos ? buffer.size() : firstLine) > kMaxRequestLineBytes) {
        refuse(414, "The request line is over " + std::to_string(kMaxRequestLineBytes / 1024) + " KB");
        return m_state;
    }
    if (blank == std::string::npos) {
        m_scanned = buffer.size();
        if (buffer.size() > kMaxHeadBytes
            || std::size_t(std::count(buffer.begin(), buffer.end(), '\n')) > kMaxHeaderLines + 1) {
            refuse(431, "The request's headers are over " + std::to_string(kMaxHeaderLines) + " lines or "
                    + std::to_string(kMaxHeadBytes / 1024) + " KB");
            return m_state;
        }
        return State::Head;
    }
    m_headEnd = blank + 4;
    if (m_headEnd > kMaxHeadBytes) {
        refuse(431, "The request's headers are over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
        return m_state;
    }

    const std::string_view text(buffer.data(), blank);
    std::size_t lineStart = 0;
    std::size_t lineCount = 0;
    std::vector<std::string_view> contentLengths;
    for (;;) {
        const std::size_t lineEnd = std::min(text.find("\r\n", lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (lineCount == 0) {
            const std::size_t space = line.find(' ');
            const std::size_t second = space == std::string_view::npos ? space : line.find(' ', space + 1);
            if (second == std::string_view::npos || !isToken(line.substr(0, space))
                || !line.substr(second + 1).starts_with("HTTP/1.")) {
                refuse(400, "The request line is not HTTP/1.1's");
                return m_state;
            }
            m_head.method = std::string(line.substr(0, space));
            const std::string_view target = line.substr(space + 1, second - space - 1);
            m_head.path = std::string(target.substr(0, target.find('?')));
        } else {
            if (lineCount > kMaxHeaderLines) {
                refuse(431, "The request has over " + std::to_string(kMaxHeaderLines) + " header lines");
                return m_state;
            }
            const std::size_t colon = line.find(':');
            // A folded line (one starting with a space) or a name with a space before its colon is read
            // differently by different readers: HTTP/1.1 has them refused.
            if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
                refuse(400, "A header line is malformed");
                return m_state;
            }
            const std::string_view name = line.substr(0, colon);
            const std::string_view value = trimmed(line.substr(colon + 1));
            if (sameName(name, "Content-Length"))
                contentLengths.push_back(value);
            m_head.headers.emplace_back(std::string(name), std::string(value));
        }
        ++lineCount;
        if (lineEnd >= text.size())
            break;
        lineStart = lineEnd + 2;
    }

    const std::optional<std::string> transfer = m_head.header("Transfer-Encoding");
    if (transfer) {
        if (!contentLengths.empty()) {
            refuse(400, "A request may not have both Content-Length and Transfer-Encoding");
            return m_state;
        }
        if (!sameName(*transfer, "chunked")) {
            refuse(400, "The only transfer coding taken is chunked");
            return m_state;
        }
        m_chunked = true;
    }
    if (contentLengths.size() > 1) {
        refuse(400, "A request may have one Content-Length");
        return m_state;
    }
    if (!contentLengths.empty()) {
        const std::string_view digits = contentLengths.front();
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), m_contentLength);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()
            || digits.find_first_not_of("0123456789") != std::string_view::npos) {
            refuse(error == std::errc::result_out_of_range ? 413 : 400, "The Content-Length is not a number of bytes");
            return m_state;
        }
    }
    // The app sends no compressed body; one that inflated to many times its size would be read
    // past any bound the body was given.
    if (const auto coding = m_head.header("Content-Encoding"); coding && !sameName(*coding, "identity")) {
        refuse(415, "Request bodies are taken uncompressed only");
        return m_state;
    }
    return State::HeadDone;
}

void RequestFramer::acceptBody(std::size_t maxBodyBytes)
{
    if (m_state != State::HeadDone)
        return;
    m_maxBody = maxBodyBytes;
    m_chunkAt = m_headEnd;
    if (!m_chunked && m_contentLength > maxBodyBytes) {
        refuse(413, "The request body is over " + std::to_string(maxBodyBytes / 1024) + " KB");
        return;
    }
    if (!hasBody()) {
        m_end = m_headEnd;
        m_state = State::Complete;
        return;
    }
    m_state = State::Body;
}

RequestFramer::State RequestFramer::readBody(const std::string& buffer)
{
    m_bodyBytes = buffer.size() > m_headEnd ? buffer.size() - m_headEnd : 0;
    if (m_chunked)
        return readChunks(buffer);
    if (m_bodyBytes < m_contentLength)
        return State::Body;
    m_end = m_headEnd + std::size_t(m_contentLength);
    return State::Complete;
}

RequestFramer::State RequestFramer::readChunks(const std::string& buffer)
{
    for (;;) {
        const std::size_t lineEnd = buffer.find("\r\n", m_chunkAt);
        if (lineEnd == std::string::npos) {
            if (buffer.size() - m_chunkAt > (m_inTrailers ? kMaxHeadBytes : kMaxChunkLine))
                refuse(m_inTrailers ? 431 : 400, "A chunk's size line or a trailer is too long");
            return m_state == State::Refused ? m_state : State::Body;
        }
        const std::string_view line(buffer.data() + m_chunkAt, lineEnd - m_chunkAt);
        if (m_inTrailers) {
            if (line.empty()) {
                m_end = lineEnd + 2;
                return State::Complete;
            }
            // Trailers are bounded as the head is; none is read.
            if (++m_trailerLines > kMaxHeaderLines || line.find(':') == std::string_view::npos) {
                refuse(m_trailerLines > kMaxHeaderLines ? 431 : 400, "The request's trailers are malformed or too many");
                return m_state;
            }
            m_chunkAt = lineEnd + 2;
            continue;
        }
        const std::string_view size = line.substr(0, line.find(';'));
        std::uint64_t chunk = 0;
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), chunk, 16);
        if (size.empty() || error != std::errc() || end != size.data() + size.size()) {
            refuse(error == std::errc::result_out_of_range ? 413 : 400, "A chunk's size is malformed");
            return m_state;
        }
        if (chunk == 0) {
            m_inTrailers = true;
            m_chunkAt = lineEnd + 2;
            continue;
        }
        if (chunk > m_maxBody || m_chunkTotal + chunk > m_maxBody) {
            refuse(413, "The request body is over " + std::to_string(m_maxBody / 1024) + " KB");
            return m_state;
        }
        const std::size_t dataEnd = lineEnd + 2 + std::size_t(chunk);
        if (buffer.size() < dataEnd + 2)
            return State::Body;
        if (buffer.compare(dataEnd, 2, "\r\n") != 0) {
            refuse(400, "A chunk is longer than its size");
            return m_state;
        }
        m_chunkTotal += std::size_t(chunk);
        m_chunkAt = dataEnd + 2;
        // Chunks of a byte each take six times their content: the framing is bounded too.
        if (m_chunkAt - m_headEnd > 2 * m_maxBody + 64 * 1024) {
            refuse(413, "The request body is over " + std::to_string(m_maxBody / 1024) + " KB");
            return m_state;
        }
    }
}

} // namespace standin
