#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

// What may come before a request's body: its request line and header lines together, and how many
// header lines. The app sends a dozen headers in well under 2 KB.
inline constexpr std::size_t kMaxHeadBytes = 16 * 1024;
inline constexpr std::size_t kMaxHeaderLines = 64;
inline constexpr std::size_t kMaxRequestLineBytes = 8 * 1024;

// The head of one request, as far as the framing and the checks made before its body need it.
struct RequestHead
{
    std::string method;
    std::string path; // the target without its query
    std::vector<std::pair<std::string, std::string>> headers; // names as sent, values trimmed

    // The first value of a header named `name` (any case), or nothing.
    std::optional<std::string> header(std::string_view name) const;
};

// Why a request is refused before any handler sees it: the status and the error's words.
struct FramingRefusal
{
    int status = 400;
    std::string message;
};

// Finds where each request on a connection ends, from the bytes read so far, without a handler:
// the head within its bounds, then the body its framing declares (Content-Length, or chunked to its
// last chunk and trailers) within the bound the head was given. HTTP/1.1's rules for framing are
// held strictly, since a proxy in front that reads a request another way would let one smuggle a
// second request past it: two Content-Lengths, a list of them, or one beside chunked are refused, as
// are a Transfer-Encoding other than chunked and header lines folded over two.
// The bytes are the connection's buffer, kept by the caller; the framer keeps where it has got to,
// so bytes trickling in are looked at once.
class RequestFramer
{
public:
    enum class State {
        Head, // reading the head
        HeadDone, // the head is read: the caller decides on it (acceptBody or a refusal)
        Body, // reading the body
        Complete, // the request ends at end()
        Refused, // see refusal()
    };

    // Looks at `buffer` (which starts with this request) from where the framer got to.
    State advance(const std::string& buffer);
    // After HeadDone: reads a body of at most `maxBodyBytes`, however it is framed.
    void acceptBody(std::size_t maxBodyBytes);
    void refuse(int status, std::string message);

    State state() const { return m_state; }
    const RequestHead& head() const { return m_head; }
    const FramingRefusal& refusal() const { return m_refusal; }
    // Where the head ends (HeadDone and after), and the request (Complete).
    std::size_t headEnd() const { return m_headEnd; }
    std::size_t end() const { return m_end; }
    // The body's bytes read so far (chunked: their content), to hold its minimum rate to.
    std::size_t bodyBytes() const { return m_bodyBytes; }
    bool hasBody() const { return m_chunked || m_contentLength > 0; }
    // For the next request on the connection, once this one's bytes are dropped.
    void reset() { *this = RequestFramer(); }

private:
    State readHead(const std::string& buffer);
    State readBody(const std::string& buffer);
    State readChunks(const std::string& buffer);

    State m_state = State::Head;
    RequestHead m_head;
    FramingRefusal m_refusal;
    std::size_t m_scanned = 0; // head: how far no blank line was found
    std::size_t m_headEnd = 0;
    std::size_t m_end = 0;
    bool m_chunked = false;
    std::uint64_t m_contentLength = 0;
    std::size_t m_maxBody = 0;
    std::size_t m_bodyBytes = 0;
    // Chunked: where the next chunk's size line starts, or the trailers once the last chunk has come.
    std::size_t m_chunkAt = 0;
    bool m_inTrailers = false;
    std::size_t m_chunkTotal = 0;
    std::size_t m_trailerLines = 0;
};

} // namespace standin
