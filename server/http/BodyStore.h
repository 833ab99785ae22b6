#pragma once

#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/buffer_traits.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// A body's temporary file, opened by the spill thread as the first of its bytes are written.
struct SpillFile
{
    int fd = -1;
    std::atomic<bool> failed { false };
};

// The thread that opens bodies' files, writes their bytes and lets the files go, off the I/O threads:
// a thousand bodies' files made, written and dropped on those threads (each a file system journal's
// entry, and its pages freed) kept every other connection waiting, a new connection's answer 30 ms at
// the median. A connection hands it one read's bytes at a time and reads no more until they are
// written, so what waits here is at most a read for each connection, and its client's further bytes
// wait in the socket. Files let go are emptied and kept for the next bodies (a few), rather than
// closed and made again.
class SpillThread
{
public:
    static constexpr std::size_t kKeptFiles = 64;

    static SpillThread& instance();
    void post(std::function<void()> job);
    // On the spill thread only: a file to write a body to (a kept one, or a new one), or -1.
    int open();
    // On the spill thread only: the file goes, or is emptied and kept.
    void letGo(int fd);
    // Files kept for the next bodies (on the spill thread only).
    std::size_t kept() const { return m_kept.size(); }

private:
    SpillThread();
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    std::vector<int> m_kept; // on the spill thread only
};

// A request body as it comes. Its first kInMemoryBytes are kept in memory, in a string that grows
// as they come (doubling, never past what the head declares: Beast's string body reserves the
// declared length at once); a body past them goes to a temporary file of its own until it is whole,
// and is read into memory once, for its handler. A body being read holds what its client has sent,
// and what a thousand clients send and then leave unfinished (or trickle) lies in the file system's
// cache, not in the process's heaps, where it would be the process's resident memory until the
// attack ended (heaps that bodies are taken back from and sent again into keep most of it free but
// resident). When no file can be made (no descriptor left), the body is refused as busy.
class ReceivedBody
{
public:
    static constexpr std::size_t kInMemoryBytes = 64 * 1024;

    ReceivedBody() = default;
    ReceivedBody(ReceivedBody&&) noexcept = default;
    ReceivedBody& operator=(ReceivedBody&& other) noexcept;
    ~ReceivedBody();

    std::size_t size() const { return m_size; }
    // What it holds: its memory's room, or, once in its file, its bytes there and on their way there
    // counted as they double (never past the declared length), as its memory would: the bounds are
    // asked again as it doubles, not at every read.
    std::size_t held() const;
    // What of it is in memory: the first bytes, or those on their way to its file.
    std::size_t heldInMemory() const { return m_memory.capacity() + m_pending.size(); }
    // Bytes that have come for the file, not yet handed to the spill thread.
    bool hasPending() const { return !m_pending.empty(); }
    // Whether it has gone to a file.
    bool spilled() const { return m_file != nullptr; }
    // Its file could not be written (the disk full): the body cannot be taken.
    bool failed() const { return m_file && m_file->failed; }

    // Adds `bytes`, `declared` the length its head declares (0: not known).
    void append(std::string_view bytes, std::size_t declared);
    // Hands the pending bytes to the spill thread; `written` runs there once they are in the file.
    void writePending(std::function<void()> written);
    // The whole body, in memory (read back from its file, every byte of it written), or nothing when
    // its file cannot be read.
    std::optional<std::string> take();

private:
    std::string m_memory;
    std::string m_pending;
    std::shared_ptr<SpillFile> m_file;
    std::size_t m_size = 0;
    std::size_t m_written = 0;
    std::size_t m_declared = 0;
};

// The Beast body type of the requests: a ReceivedBody.
struct GrowingBody
{
    using value_type = ReceivedBody;
    static std::uint64_t size(const value_type& body) { return body.size(); }

    class reader
    {
    public:
        template <bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields>&, value_type& body)
            : m_body(body)
        {
        }
        void init(const boost::optional<std::uint64_t>& length, boost::beast::error_code& ec)
        {
            m_declared = length ? std::size_t(*length) : 0;
            ec = {};
        }
        template <class ConstBufferSequence> std::size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& ec)
        {
            const std::size_t extra = boost::beast::buffer_bytes(buffers);
            for (const auto buffer : boost::beast::buffers_range_ref(buffers))
                m_body.append(std::string_view(static_cast<const char*>(buffer.data()), buffer.size()), m_declared);
            ec = {};
            return extra;
        }
        void finish(boost::beast::error_code& ec) { ec = {}; }

    private:
        value_type& m_body;
        std::size_t m_declared = 0;
    };
};

} // namespace standin
