#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// Follows a chunked body's framing ahead of the parser: a chunk size of more digits than any size
// needs is refused (another reader may take it for another length), and the parser is stopped at the
// trailers, which are read here and dropped, so that a trailer never changes what the request is
// (one named Content-Length or Transfer-Encoding would make the parser refuse it).
class ChunkFraming
{
public:
    static constexpr std::size_t kMaxSizeDigits = 16;

    // How many of `bytes` (the buffer, from what the parser has not yet taken) it may take now.
    std::size_t scan(std::string_view bytes);
    // The parser took `used` of the bytes scan allowed.
    void consumed(std::size_t used);
    // Whether the trailers have been read and the parser has taken everything before the last chunk.
    bool lastChunkDue() const { return m_trailersDone && m_finalFrom == 0; }
    // The last chunk as the parser is to read it (with no trailers), and the bytes of the buffer it stands for.
    std::string lastChunk(std::string_view bytes) const { return std::string(bytes.substr(0, m_finalTo)) + "\r\n"; }
    std::size_t lastChunkBytes() const { return m_finalTo + m_trailerBytes; }
    // A status of 400 or more once the framing is refused, and its words.
    int refusal() const { return m_refusal; }
    const std::string& refusalText() const { return m_refusalText; }

private:
    enum class Step { size, data, dataEnd, trailers };

    void refuse(int status, std::string text);
    // Each trailer line is checked as a header line is (a name, a colon, no CR or NUL of its own) and
    // dropped; an empty line ends them.
    void readTrailers(std::string_view bytes);

    Step m_step = Step::size;
    std::uint64_t m_remaining = 0;
    std::size_t m_ahead = 0; // bytes scanned the parser has not yet taken
    std::size_t m_finalFrom = 0, m_finalTo = 0; // the last chunk's line (and the CRLF before it)
    bool m_trailersDone = false;
    std::size_t m_trailerBytes = 0;
    int m_refusal = 0;
    std::string m_refusalText;
};

} // namespace standin
