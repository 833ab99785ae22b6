#include "http/HttpServer.h"

#include "http/Admission.h"
#include "http/JsonReply.h"
#include "http/PeerKeys.h"
#include "http/RequestParts.h"
#include "http/RequestTiming.h"
#include "http/StreamedAnswer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/optional.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace standin {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// What one read asks for, and the most a connection keeps read ahead of its parser (a pipelined
// request waits there while the one before it is served).
constexpr std::size_t kReadBytes = 64 * 1024;
constexpr std::size_t kFirstReadBytes = 2048;
constexpr std::size_t kBufferBytes = 2 * kReadBytes + kMaxHeadBytes;
// A chunked body's length is not known from its head: its deadline is its bytes so far and this much more.
constexpr std::size_t kChunkedAllowance = 1024 * 1024;
// An answer is written this much at a time at most; each piece written is its connection's progress.
constexpr std::size_t kWritePieceBytes = 256 * 1024;
// How often the turns waiting for room look again whether a stalled holding can be taken back.
constexpr auto kRecheckEvery = std::chrono::milliseconds(20);
// Refused connections kept lingering at most; past it one is closed at once, so a flood of them
// cannot take the descriptors lingering keeps.
constexpr std::size_t kMaxLingering = 1024;
// The connections waiting to be accepted taken at once, when one is.
constexpr std::size_t kAcceptsATurn = 256;
constexpr std::size_t kAnswerEstimate = HttpServer::kAnswerEstimateBytes;
// Once this much of bodies and answers has been let go since the memory was last given back, and none
// is held any more, the allocator gives its free pages back to the system: a burst of large bodies
// leaves them free in the allocator's heaps otherwise, counted in the process's resident memory.
constexpr std::size_t kGiveBackAfterBytes = 32 * 1024 * 1024;

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// A temporary file of the process's own, gone from the directory once opened (or at once, where the
// file system cannot make one with no name): -1 when none could be made.
int openSpillFile()
{
    static const std::string directory = [] {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::temp_directory_path(ec);
        return ec ? std::string("/tmp") : path.string();
    }();
    int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string name = directory + "/veltmoor-body-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
    return fd;
}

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
    static SpillThread& instance()
    {
        // Never destroyed: a server stopping may still hand it a file to let go.
        static SpillThread* const thread = new SpillThread();
        return *thread;
    }
    void post(std::function<void()> job)
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        m_ready.notify_one();
    }
    // On the spill thread only.
    int open()
    {
        if (m_kept.empty())
            return openSpillFile();
        const int fd = m_kept.back();
        m_kept.pop_back();
        return fd;
    }
    void letGo(int fd)
    {
        if (fd < 0)
            return;
        if (m_kept.size() < kKeptFiles && ::ftruncate(fd, 0) == 0)
            m_kept.push_back(fd);
        else
            ::close(fd);
    }

private:
    static constexpr std::size_t kKeptFiles = 64;

    SpillThread()
    {
        std::thread([this] {
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock lock(m_mutex);
                    m_ready.wait(lock, [this] { return !m_jobs.empty(); });
                    job = std::move(m_jobs.front());
                    m_jobs.pop_front();
                }
                job();
            }
        }).detach();
    }
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    std::vector<int> m_kept; // on the spill thread only
};

// Lets go of a body's file, on the spill thread (after the writes handed to it before).
void dropSpillFile(std::shared_ptr<SpillFile>& file)
{
    if (file)
        SpillThread::instance().post([file = std::move(file)] { SpillThread::instance().letGo(file->fd); });
    file.reset();
}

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
    ReceivedBody& operator=(ReceivedBody&& other) noexcept
    {
        if (this != &other) {
            dropSpillFile(m_file);
            m_memory = std::move(other.m_memory);
            m_pending = std::move(other.m_pending);
            m_file = std::move(other.m_file);
            m_size = std::exchange(other.m_size, 0);
            m_written = std::exchange(other.m_written, 0);
            m_declared = other.m_declared;
        }
        return *this;
    }
    ~ReceivedBody() { dropSpillFile(m_file); }

    std::size_t size() const { return m_size; }
    // What it holds: its memory's room, or, once in its file, its bytes there and on their way there
    // counted as they double (never past the declared length), as its memory would: the bounds are
    // asked again as it doubles, not at every read.
    std::size_t held() const
    {
        if (!m_file)
            return m_memory.capacity();
        const std::size_t doubled = std::bit_ceil(m_size);
        return m_declared > 0 ? std::max(m_size, std::min(doubled, m_declared)) : doubled;
    }
    // What of it is in memory: the first bytes, or those on their way to its file.
    std::size_t heldInMemory() const { return m_memory.capacity() + m_pending.size(); }
    // Bytes that have come for the file, not yet handed to the spill thread.
    bool hasPending() const { return !m_pending.empty(); }
    // Its file could not be written (the disk full): the body cannot be taken.
    bool failed() const { return m_file && m_file->failed; }

    // Adds `bytes`, `declared` the length its head declares (0: not known).
    void append(std::string_view bytes, std::size_t declared)
    {
        m_declared = declared;
        if (bytes.empty())
            return;
        if (!m_file && m_size + bytes.size() > kInMemoryBytes) {
            m_file = std::make_shared<SpillFile>();
            m_pending.swap(m_memory);
            std::string().swap(m_memory);
        }
        m_size += bytes.size();
        if (m_file) {
            m_pending.append(bytes);
            return;
        }
        const std::size_t needed = m_memory.size() + bytes.size();
        if (needed > m_memory.capacity()) {
            std::size_t grown = std::max(needed, std::max<std::size_t>(4096, 2 * m_memory.capacity()));
            if (declared > 0)
                grown = std::min(grown, std::max(needed, declared));
            // Into a new string: a string's own reserve would double what it holds, past the declared length.
            std::string larger;
            larger.reserve(grown);
            larger.append(m_memory);
            m_memory.swap(larger);
        }
        m_memory.append(bytes);
    }

    // Hands the pending bytes to the spill thread; `written` runs there once they are in the file.
    void writePending(std::function<void()> written)
    {
        const std::size_t at = m_written;
        m_written += m_pending.size();
        SpillThread::instance().post([file = m_file, bytes = std::move(m_pending), at, written = std::move(written)] {
            if (file->fd < 0 && !file->failed) {
                file->fd = SpillThread::instance().open();
                file->failed = file->fd < 0;
            }
            std::size_t done = 0;
            while (done < bytes.size() && !file->failed) {
                const ssize_t n = ::pwrite(file->fd, bytes.data() + done, bytes.size() - done, off_t(at + done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    file->failed = true;
                else
                    done += std::size_t(n);
            }
            written();
        });
        m_pending = std::string();
    }

    // The whole body, in memory (read back from its file, every byte of it written), or nothing when
    // its file cannot be read.
    std::optional<std::string> take()
    {
        if (!m_file)
            return std::move(m_memory);
        std::string whole(m_size, '\0');
        std::size_t at = 0;
        while (at < m_size && !m_file->failed) {
            const ssize_t n = ::pread(m_file->fd, whole.data() + at, m_size - at, off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            at += std::size_t(n);
        }
        dropSpillFile(m_file);
        if (at < m_size)
            return std::nullopt;
        return whole;
    }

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
        reader(http::header<isRequest, Fields>&, value_type& body)
            : m_body(body)
        {
        }
        void init(const boost::optional<std::uint64_t>& length, beast::error_code& ec)
        {
            m_declared = length ? std::size_t(*length) : 0;
            ec = {};
        }
        template <class ConstBufferSequence> std::size_t put(const ConstBufferSequence& buffers, beast::error_code& ec)
        {
            const std::size_t extra = beast::buffer_bytes(buffers);
            for (const auto buffer : beast::buffers_range_ref(buffers))
                m_body.append(std::string_view(static_cast<const char*>(buffer.data()), buffer.size()), m_declared);
            ec = {};
            return extra;
        }
        void finish(beast::error_code& ec) { ec = {}; }

    private:
        value_type& m_body;
        std::size_t m_declared = 0;
    };
};

// Follows a chunked body's framing ahead of the parser: a chunk size of more digits than any size
// needs is refused (another reader may take it for another length), and the parser is stopped at the
// trailers, which are read here and dropped, so that a trailer never changes what the request is
// (one named Content-Length or Transfer-Encoding would make the parser refuse it).
class ChunkFraming
{
public:
    // How many of `bytes` (the buffer, from what the parser has not yet taken) it may take now.
    std::size_t scan(std::string_view bytes)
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
        m_ahead = at;
        if (m_step == Step::trailers && m_refusal == 0)
            readTrailers(bytes.substr(m_finalTo));
        return at;
    }
    // The parser took `used` of the bytes scan allowed.
    void consumed(std::size_t used)
    {
        m_ahead -= std::min(used, m_ahead);
        if (m_step == Step::trailers) {
            m_finalFrom -= std::min(used, m_finalFrom);
            m_finalTo -= std::min(used, m_finalTo);
        }
    }
    // Whether the trailers have been read and the parser has taken everything before the last chunk.
    bool lastChunkDue() const { return m_trailersDone && m_finalFrom == 0; }
    // The last chunk as the parser is to read it (with no trailers), and the bytes of the buffer it stands for.
    std::string lastChunk(std::string_view bytes) const { return std::string(bytes.substr(0, m_finalTo)) + "\r\n"; }
    std::size_t lastChunkBytes() const { return m_finalTo + m_trailerBytes; }
    int refusal() const { return m_refusal; }
    const std::string& refusalText() const { return m_refusalText; }

private:
    static constexpr std::size_t kMaxSizeDigits = 16;
    enum class Step { size, data, dataEnd, trailers };

    void refuse(int status, std::string text)
    {
        m_refusal = status;
        m_refusalText = std::move(text);
    }
    // Each trailer line is checked as a header line is (a name, a colon, no CR or NUL of its own) and
    // dropped; an empty line ends them.
    void readTrailers(std::string_view bytes)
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

    Step m_step = Step::size;
    std::uint64_t m_remaining = 0;
    std::size_t m_ahead = 0; // bytes scanned the parser has not yet taken
    std::size_t m_finalFrom = 0, m_finalTo = 0; // the last chunk's line (and the CRLF before it)
    bool m_trailersDone = false;
    std::size_t m_trailerBytes = 0;
    int m_refusal = 0;
    std::string m_refusalText;
};

// The authority of a target in absolute form ("http://host:port/path"), or nothing for one in origin form.
std::optional<std::string_view> absoluteTargetAuthority(std::string_view target)
{
    for (const std::string_view scheme : { std::string_view("http://"), std::string_view("https://") }) {
        if (target.size() >= scheme.size() && equalsNoCase(target.substr(0, scheme.size()), scheme)) {
            const std::string_view rest = target.substr(scheme.size());
            return rest.substr(0, rest.find_first_of("/?#"));
        }
    }
    return std::nullopt;
}

// Whether `value` is a Host header's value: a host (a name of URI characters, an IPv4 address, or an
// IPv6 one in brackets) and an optional port.
bool isHostValue(std::string_view value)
{
    if (value.empty())
        return false;
    std::string_view host = value;
    std::string_view port;
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos)
            return false;
        const std::string_view literal = host.substr(1, close - 1);
        if (literal.empty() || literal.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return false;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':')
            return false;
        port = after.empty() ? after : after.substr(1);
        if (!after.empty() && port.empty())
            return false;
        host = {};
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (port.empty() || host.empty())
            return false;
    }
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos
        || (!port.empty() && std::stoul(std::string(port)) > 65535))
        return false;
    // A registered name: unreserved characters, %XX escapes and sub-delimiters (no space, "/" or "@").
    for (std::size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos)
            continue;
        if (c == '%' && i + 2 < host.size() + 0 && std::isxdigit(static_cast<unsigned char>(host[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(host[i + 2]))) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

// The answer as Beast writes it: its status, the handler's headers but those the transport sets
// itself (or whose text could end the head early), its length, and whether the connection stays open.
http::response<http::string_body> answerMessage(int status, httplib::Response& response, bool keepAlive, int idleSeconds,
    std::size_t requestsLeft, bool headOnly, const std::string& timing = {})
{
    http::response<http::string_body> message;
    message.version(11);
    message.result(unsigned(status));
    if (http::obsolete_reason(message.result()) == "<unknown-status>")
        message.reason("Unknown");
    bool hasRetryAfter = false;
    for (const auto& [name, value] : response.headers) {
        if (equalsNoCase(name, "Content-Length") || equalsNoCase(name, "Connection") || equalsNoCase(name, "Keep-Alive")
            || equalsNoCase(name, "Transfer-Encoding") || equalsNoCase(name, kDropConnectionHeader) || name.empty()
            || name.find_first_of("\r\n: \t") != std::string::npos || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            continue;
        hasRetryAfter = hasRetryAfter || equalsNoCase(name, "Retry-After");
        message.insert(name, value);
    }
    // Every busy or too-many answer says when to ask again.
    if ((status == 429 || status == 503) && !hasRetryAfter)
        message.set(http::field::retry_after, "1");
    const bool bodiless = status < 200 || status == 204 || status == 304;
    if (!bodiless) {
        message.content_length(response.body.size());
        if (!headOnly)
            message.body() = std::move(response.body);
    }
    if (keepAlive) {
        message.set(http::field::connection, "keep-alive");
        message.set(http::field::keep_alive, "timeout=" + std::to_string(idleSeconds) + ", max=" + std::to_string(requestsLeft));
    } else {
        message.set(http::field::connection, "close");
    }
    if (!timing.empty())
        message.set("Server-Timing", timing);
    return message;
}

http::response<http::string_body> errorMessage(int status, const std::string& text)
{
    httplib::Response response;
    sendError(response, status, text);
    return answerMessage(status, response, false, 0, 0, false);
}

// A bounded pool of workers: a task past the queue's bound is refused, never kept waiting.
class WorkerPool
{
public:
    WorkerPool(std::size_t workers, std::size_t queue)
        : m_bound(queue)
    {
        for (std::size_t i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~WorkerPool() { shutdown(); }

    bool tryPost(std::function<void()> task)
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped || m_tasks.size() >= m_bound)
            return false;
        m_tasks.push_back(std::move(task));
        m_ready.notify_one();
        return true;
    }

    std::size_t waiting()
    {
        std::lock_guard lock(m_mutex);
        return m_tasks.size();
    }

    void shutdown()
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopped && m_threads.empty())
                return;
            m_stopped = true;
            m_ready.notify_all();
        }
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
        m_tasks.clear();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_stopped || !m_tasks.empty(); });
                if (m_stopped)
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    const std::size_t m_bound;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    bool m_stopped = false;
};

double millisecondsOf(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// Where one request's time went on the server, sent back in its answer's Server-Timing header when
// VELTMOOR_SERVER_TIMING is set in the server's environment (for the load benchmarks; off otherwise):
// its head read, the head check's wait for a worker and its run, its body read, its wait for its turn
// (its peer's handlers or the answers held, see takeTurn), the handler's wait for a worker, the waits
// for the database's connections (the head check's and the handler's together) and the handler's run.
// Then the moments on the machine's monotonic clock (in milliseconds, as a client on the same machine
// reads its steady clock) that the connection was accepted, the head's first byte was read, the handler
// ended and its answer was handed to the socket, so that a client can tell the time before the server
// read the request, and after it answered, from the time inside.
struct RequestTimes
{
    Clock::time_point accepted, headBegin, handled;
    Clock::duration head {}, checkQueue {}, check {}, body {}, turn {}, queue {}, handler {};
    ThreadWaits waits;

    std::string text() const
    {
        const auto at = [](Clock::time_point moment) { return millisecondsOf(moment.time_since_epoch()); };
        char line[512];
        std::snprintf(line, sizeof line,
            "head;dur=%.2f, check-queue;dur=%.2f, check;dur=%.2f, body;dur=%.2f, turn;dur=%.2f, queue;dur=%.2f, reader;dur=%.2f, "
            "writer;dur=%.2f, handler;dur=%.2f, accepted-at;dur=%.3f, read-at;dur=%.3f, handled-at;dur=%.3f, "
            "written-at;dur=%.3f",
            millisecondsOf(head), millisecondsOf(checkQueue), millisecondsOf(check), millisecondsOf(body),
            millisecondsOf(turn), millisecondsOf(queue), millisecondsOf(waits.reader), millisecondsOf(waits.writer), millisecondsOf(handler),
            at(accepted), at(headBegin), at(handled), at(Clock::now()));
        return line;
    }
};

// Runs `work` on the calling thread, its time and its waits for the database added to `times`.
template <typename Work> void timed(RequestTimes& times, Clock::duration RequestTimes::*span, Work&& work)
{
    const ThreadWaits before = threadWaits();
    const Clock::time_point begin = Clock::now();
    work();
    times.handled = Clock::now();
    times.*span += times.handled - begin;
    times.waits.reader += threadWaits().reader - before.reader;
    times.waits.writer += threadWaits().writer - before.writer;
}

} // namespace

std::optional<std::string> RequestHead::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsNoCase(key, name))
            return value;
    }
    return std::nullopt;
}

class Session;

struct HttpServer::State
{
    explicit State(Limits limits)
        : limits(limits)
        , admission(admissionLimits(limits))
        , pool(limits.workers, limits.queue)
        , reservedPool(limits.reservedPrefix.empty() ? 0 : limits.reservedWorkers, limits.queue)
        , acceptor(net::make_strand(io))
        , recheckTimer(io)
        , trimmer([this] { giveMemoryBack(); })
    {
        if (const char* path = std::getenv("VELTMOOR_MEMORY_TRACE"))
            tracer = std::thread([this, file = std::string(path)] { traceMemory(file); });
    }

    // Where the process's memory is, every 20 ms, into the file `path` (VELTMOOR_MEMORY_TRACE, for the
    // hostile benchmark's study of it): its anonymous resident memory; the allocator's heaps, what of
    // them is in use and what is free but kept, and its own mappings; the bodies the connections hold
    // (in memory and in all), their answers, their read buffers' room and how many they are.
    void traceMemory(const std::string& path)
    {
        FILE* out = std::fopen(path.c_str(), "w");
        if (!out)
            return;
        const Clock::time_point begin = Clock::now();
        std::unique_lock lock(counts);
        while (!trimWanted.wait_for(lock, std::chrono::milliseconds(20), [this] { return ending; })) {
            lock.unlock();
            long anonymousKb = 0;
            if (FILE* status = std::fopen("/proc/self/status", "r")) {
                char line[256];
                while (std::fgets(line, sizeof line, status))
                    std::sscanf(line, "RssAnon: %ld", &anonymousKb);
                std::fclose(status);
            }
            const struct mallinfo2 heaps = mallinfo2();
            const Admission::Counts held = admission.counts();
            const auto mb = [](double bytes) { return bytes / (1024.0 * 1024.0); };
            std::fprintf(out,
                "%.2f s: anonymous %.1f MB; heaps %.1f (in use %.1f, free %.1f), mapped %.1f; bodies %.1f (in memory %.1f), "
                "answers %.1f, read buffers %.1f; connections %zu\n",
                std::chrono::duration<double>(Clock::now() - begin).count(), anonymousKb / 1024.0, mb(double(heaps.arena)),
                mb(double(heaps.uordblks)), mb(double(heaps.fordblks)), mb(double(heaps.hblkhd)),
                mb(double(held.held(Admission::Hold::body))), mb(double(bodyMemoryBytes.load())),
                mb(double(held.held(Admission::Hold::answer))), mb(double(bufferBytes.load())), held.connections);
            std::fflush(out);
            lock.lock();
        }
        std::fclose(out);
    }
    ~State()
    {
        // The requests still waiting for their turn go while the I/O context their sockets belong to is
        // still there.
        admission.dropWaits();
        {
            std::lock_guard lock(counts);
            ending = true;
        }
        trimWanted.notify_all();
        trimmer.join();
        if (tracer.joinable())
            tracer.join();
    }

    static Admission::Limits admissionLimits(const Limits& limits)
    {
        Admission::Limits admitted;
        admitted.maxConnections = limits.maxConnections;
        admitted.peerConnections = limits.peerShare;
        admitted.peerWorkers = limits.peerWorkers;
        admitted.workers = limits.workers;
        admitted.answerEstimate = kAnswerEstimate;
        // Bodies that have stalled hold at most a sixteenth of the budget, a peer's a thirty-second, and
        // a peer whose stalled body was taken back holds a sixteenth for a while: bodies trickled from a
        // few addresses are taken back long before they could fill it.
        admitted[Admission::Hold::body] = { limits.bodyBudget, limits.bodyBudget / 4, limits.bodyStall,
            limits.bodyBudget / 16, limits.bodyBudget / 32, limits.bodyBudget / 16, std::chrono::seconds(10) };
        admitted[Admission::Hold::answer] = { limits.answerBudget, limits.answerShare, limits.answerStall };
        return admitted;
    }

    Limits limits;
    std::function<void(const httplib::Request&, httplib::Response&)> handler;
    std::function<HeadDecision(const RequestHead&, const std::string&)> headCheck;
    std::function<void()> onGivingBack; // set before serving starts

    Admission admission;
    std::mutex counts;
    std::size_t lingering = 0; // under counts
    std::size_t letGoSinceTrim = 0; // under counts
    std::size_t trimsOwed = 0; // under counts
    std::size_t trims = 0; // under counts
    bool ending = false; // under counts
    std::condition_variable trimWanted;
    // The connections' read buffers' room, and the bytes of their bodies in memory (the rest in files).
    std::atomic<std::int64_t> bufferBytes { 0 };
    std::atomic<std::int64_t> bodyMemoryBytes { 0 };
    std::thread tracer;
    std::mutex sessionsMutex;
    std::set<std::weak_ptr<Session>, std::owner_less<std::weak_ptr<Session>>> sessions;
    std::atomic<bool> stopping { false };
    const bool sendsTiming = std::getenv("VELTMOOR_SERVER_TIMING") != nullptr;

    WorkerPool pool;
    // The workers of the reserved paths' requests (the administration's): never behind the others.
    WorkerPool reservedPool;
    net::io_context io;
    tcp::acceptor acceptor;
    // Turns waiting for room are looked at again as stalled holdings become ones to take back.
    net::steady_timer recheckTimer;
    std::vector<std::thread> ioThreads;
    std::thread trimmer;

    bool reserved(const std::string& path) const
    {
        return !limits.reservedPrefix.empty() && path.starts_with(limits.reservedPrefix);
    }
    WorkerPool& poolFor(const std::string& path) { return reserved(path) ? reservedPool : pool; }

    void recheckLater()
    {
        recheckTimer.expires_after(kRecheckEvery);
        recheckTimer.async_wait([this](beast::error_code ec) {
            if (ec || stopping)
                return;
            admission.recheck();
            recheckLater();
        });
    }

    // Under counts: once a burst has been let go and nothing is held (no body, no answer, no connection
    // lingering with what its client still sends), the trimming thread gives the
    // memory back (it takes a while, and holds the allocator's heaps as it goes: never on an I/O thread).
    void letGo(std::size_t bytes)
    {
        letGoSinceTrim += bytes;
        if (letGoSinceTrim < kGiveBackAfterBytes || trimsOwed != 0 || lingering != 0)
            return;
        const Admission::Counts held = admission.counts();
        if (held.held(Admission::Hold::body) == 0 && held.held(Admission::Hold::answer) == 0) {
            letGoSinceTrim = 0;
            trimsOwed = 1;
            trimWanted.notify_all();
        }
    }
    void giveMemoryBack()
    {
        std::unique_lock lock(counts);
        for (;;) {
            trimWanted.wait(lock, [this] { return ending || trimsOwed > 0; });
            if (ending)
                return;
            lock.unlock();
            if (onGivingBack)
                onGivingBack();
            malloc_trim(0);
            lock.lock();
            trimsOwed = 0;
            ++trims;
        }
    }

    void accept();
    void take(tcp::socket socket);
};

// One connection: its requests read, one at a time, by the parser on the I/O threads; each handed
// whole to a worker and its answer written before the next is read (pipelined ones wait in the buffer).
// What it may hold and when its turns come are the admission's to say.
class Session : public std::enable_shared_from_this<Session>
{
public:
    Session(HttpServer::State& state, tcp::socket socket, std::optional<Admission::ConnectionId> id)
        : m_state(state)
        , m_stream(std::move(socket))
        , m_timer(m_stream.get_executor())
        , m_buffer(kBufferBytes)
        , m_id(id)
    {
        beast::error_code ec;
        const tcp::endpoint remote = m_stream.socket().remote_endpoint(ec);
        const tcp::endpoint local = m_stream.socket().local_endpoint(ec);
        m_remoteAddress = remote.address().to_string();
        m_remotePort = remote.port();
        m_localAddress = local.address().to_string();
        m_localPort = local.port();
        m_stream.socket().set_option(tcp::no_delay(true), ec);
    }

    ~Session()
    {
        if (m_streamed)
            m_streamed->closed();
        leaveAdmission();
        m_state.bufferBytes -= m_bufferNoted;
        m_state.bodyMemoryBytes -= m_bodyMemoryNoted;
        std::lock_guard lock(m_state.counts);
        if (m_lingering)
            --m_state.lingering;
        // Its buffers go too: once enough has gone, the memory is given back.
        m_state.letGo(m_buffer.capacity() + m_answerBytes + m_bodyHeld);
    }

    void start()
    {
        {
            std::lock_guard lock(m_state.sessionsMutex);
            // Closed sessions leave their entries behind: dropped once they are as many as the open ones.
            if (m_state.sessions.size() > 2 * m_state.limits.maxConnections / 8 + 64)
                std::erase_if(m_state.sessions, [](const auto& weak) { return weak.expired(); });
            m_state.sessions.insert(weak_from_this());
        }
        net::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->nextRequest(); });
    }

    // The connection was over a bound as it was accepted: answered 503 and closed.
    void refuseAtAccept()
    {
        net::dispatch(m_stream.get_executor(), [self = shared_from_this()] {
            self->refuse(503, "The server has as many connections open as it takes; try again shortly");
        });
    }

    // Closed from any thread (the server stopping, or its holdings taken back to make room).
    void shutDown()
    {
        net::post(m_stream.get_executor(), [self = shared_from_this()] {
            self->m_closed = true;
            beast::error_code ec;
            self->m_stream.socket().shutdown(tcp::socket::shutdown_both, ec);
            self->m_stream.socket().close(ec);
            self->leaveAdmission();
        });
    }

    // What the admission calls to close this connection: a weak hold, so that it keeps nothing alive.
    static std::function<void()> evictor(const std::weak_ptr<Session>& weak)
    {
        return [weak] {
            if (auto self = weak.lock())
                self->shutDown();
        };
    }

private:
    using Parser = http::request_parser<GrowingBody>;

    // The read buffer's room as it is now, in the server's count.
    void noteBuffer()
    {
        const std::int64_t now = std::int64_t(m_buffer.capacity());
        m_state.bufferBytes += now - m_bufferNoted;
        m_bufferNoted = now;
    }

    // Its admission ends (as often as asked: once it has, the admission knows it no more).
    void leaveAdmission()
    {
        if (m_id)
            m_state.admission.close(*m_id);
    }

    void nextRequest()
    {
        if (m_closed)
            return;
        releaseBody();
        if (m_buffer.size() == 0)
            m_buffer.shrink_to_fit();
        noteBuffer();
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(kMaxHeadBytes));
        // The body's bound is its route's, known once the head is checked.
        m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        m_parser->eager(false);
        m_headStarted = false;
        m_continueSent = false;
        m_head = RequestHead();
        m_headBytes.clear();
        m_target.clear();
        m_chunks = ChunkFraming();
        m_times = RequestTimes();
        m_times.accepted = m_accepted;
        readHead();
    }

    // A request line of "HTTP/1.2" to "HTTP/1.9" is read as HTTP/1.1, which a 1.x server serves it as
    // (Beast's parser takes 1.0 and 1.1 only, so its version is changed before the parser reads it).
    void versionAsOneOne()
    {
        auto data = m_buffer.data();
        char* bytes = static_cast<char*>(data.data());
        const std::string_view text(bytes, std::min<std::size_t>(data.size(), kMaxRequestLineBytes + 2));
        const std::size_t lineEnd = text.find("\r\n");
        if (lineEnd == std::string_view::npos || lineEnd < 8)
            return;
        char* version = bytes + lineEnd - 8;
        if (std::string_view(version, 7) == "HTTP/1." && version[7] >= '2' && version[7] <= '9')
            version[7] = '1';
    }

    void readHead()
    {
        // A server passes over empty lines before a request (some clients end a body with one).
        while (m_headBytes.empty() && m_buffer.size() >= 2 && std::string_view(static_cast<const char*>(m_buffer.data().data()), 2) == "\r\n")
            m_buffer.consume(2);
        // A CR alone there may be the first half of one, its LF still on the way: it waits for it. How
        // the bytes fall into reads never changes what a request is.
        const bool halfAnEmptyLine
            = m_headBytes.empty() && m_buffer.size() == 1 && *static_cast<const char*>(m_buffer.data().data()) == '\r';
        if (m_buffer.size() > 0 && !halfAnEmptyLine) {
            if (!m_headStarted) {
                m_headStarted = true;
                m_times.headBegin = Clock::now();
                m_headDeadline = m_times.headBegin + std::chrono::seconds(HttpServer::kHeadSeconds);
            }
            if (m_headBytes.empty())
                versionAsOneOne();
            beast::error_code ec;
            const std::size_t used = m_parser->put(m_buffer.data(), ec);
            if (ec && ec != http::error::need_more) {
                refuseFraming(ec);
                return;
            }
            // The parser takes the request line and whole header lines as they come: what it took is
            // kept for the look at the head's lines below.
            m_headBytes.append(static_cast<const char*>(m_buffer.data().data()), used);
            m_buffer.consume(used);
            if (m_headBytes.size() + m_buffer.size() > kMaxHeadBytes && !m_parser->is_header_done()) {
                refuseFraming(http::error::header_limit);
                return;
            }
            if (m_parser->is_header_done()) {
                // A header line folded over two (obsolete, and read another way by another reader).
                if (m_headBytes.find("\r\n ") != std::string::npos || m_headBytes.find("\r\n\t") != std::string::npos) {
                    refuse(400, "A header line is folded over two lines");
                    return;
                }
                std::string().swap(m_headBytes);
                m_times.head = Clock::now() - m_times.headBegin;
                onHead();
                return;
            }
        }
        const Clock::time_point deadline
            = m_headStarted ? m_headDeadline : Clock::now() + std::chrono::seconds(m_state.limits.idleSeconds);
        read(deadline, [this](bool timedOut) {
            if (timedOut && m_headStarted)
                refuse(408, "The request did not come in time");
            else if (timedOut)
                close();
            else
                readHead();
        });
    }

    // Reads what comes into the buffer by `deadline`, then `then(timedOut)`; a closed or failed
    // connection is closed.
    template <typename Then> void read(Clock::time_point deadline, Then then)
    {
        const std::size_t room = m_buffer.max_size() - m_buffer.size();
        if (room == 0) {
            // Only a line the parser cannot take in part fills the buffer: the head's, or a chunk's size line.
            if (m_parser && m_parser->is_header_done())
                refuse(400, "A chunk's size line is over " + std::to_string(kBufferBytes / 1024) + " KB");
            else
                refuse(431, "The request head is over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
            return;
        }
        // The deadline is a timer of the connection's own: its running out cancels the read and leaves
        // the connection open for the answer that says so.
        m_stream.expires_never();
        const std::uint64_t generation = ++m_readGeneration;
        m_timedOut = false;
        m_timer.expires_at(deadline);
        m_timer.async_wait([self = shared_from_this(), generation](beast::error_code ec) {
            if (ec || generation != self->m_readGeneration || self->m_closed)
                return;
            self->m_timedOut = true;
            beast::error_code ignored;
            self->m_stream.socket().cancel(ignored);
        });
        // A connection waiting for its next request reads a little at a time: ten thousand idle ones
        // must not each hold a full read's room. A body is read a full read at a time (2 KB reads of
        // thousands of bodies at once kept the I/O threads from everyone else), its room let go after each.
        const bool body = m_parser && m_parser->is_header_done();
        const std::size_t want = m_buffer.size() == 0 && !body ? kFirstReadBytes : kReadBytes;
        const auto space = m_buffer.prepare(std::min(room, want));
        noteBuffer();
        m_stream.async_read_some(space,
            [self = shared_from_this(), then](beast::error_code ec, std::size_t bytes) {
                ++self->m_readGeneration;
                self->m_timer.cancel();
                if (self->m_closed)
                    return;
                self->m_buffer.commit(bytes);
                if (self->m_timedOut) {
                    then(true);
                    return;
                }
                if (ec) {
                    self->close();
                    return;
                }
                then(false);
            });
    }

    void refuseFraming(const beast::error_code& ec)
    {
        if (ec == http::error::header_limit) {
            const std::string_view text(static_cast<const char*>(m_buffer.data().data()),
                std::min<std::size_t>(m_buffer.size(), kMaxRequestLineBytes + 2));
            if (m_headBytes.empty() && text.find("\r\n") == std::string_view::npos && m_buffer.size() > kMaxRequestLineBytes)
                refuse(414, "The request line is over " + std::to_string(kMaxRequestLineBytes / 1024) + " KB");
            else
                refuse(431, "The request head is over " + std::to_string(kMaxHeadBytes / 1024) + " KB");
            return;
        }
        if (ec == http::error::body_limit) {
            refuse(413, m_overBoundMessage.empty() ? "The request body is over its bound" : m_overBoundMessage);
            return;
        }
        refuse(400, "The request is malformed: " + ec.message());
    }

    // The checks of a head the parser has read, before anything of its body is.
    void onHead()
    {
        const auto& message = m_parser->get();
        m_version = message.version();
        if (m_version < 10 || m_version > 11) {
            refuse(505, "HTTP/1.x only");
            return;
        }
        std::string_view target = message.target();
        if (target.size() + message.method_string().size() + 10 > kMaxRequestLineBytes) {
            refuse(414, "The request line is over " + std::to_string(kMaxRequestLineBytes / 1024) + " KB");
            return;
        }
        std::size_t lines = 0, hosts = 0, lengths = 0, codings = 0;
        bool chunkedOnly = true;
        std::string_view host;
        for (const auto& field : message) {
            ++lines;
            const std::string_view name = field.name_string();
            const std::string_view value = trimmed(field.value());
            if (equalsNoCase(name, "Host")) {
                ++hosts;
                host = value;
            } else if (equalsNoCase(name, "Content-Length")) {
                ++lengths;
                if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
                    refuse(400, "Content-Length must be one number");
                    return;
                }
            } else if (equalsNoCase(name, "Transfer-Encoding")) {
                ++codings;
                chunkedOnly = chunkedOnly && equalsNoCase(value, "chunked");
            } else if (equalsNoCase(name, "Content-Encoding") && !equalsNoCase(value, "identity")) {
                m_contentEncoded = true;
            }
            m_head.headers.emplace_back(std::string(name), std::string(field.value()));
        }
        if (lines > kMaxHeaderLines) {
            refuse(431, "The request has more than " + std::to_string(kMaxHeaderLines) + " header lines");
            return;
        }
        if (hosts != 1) {
            refuse(400, hosts == 0 ? "The request names no Host" : "The request names more than one Host");
            return;
        }
        // A target in absolute form names its host itself, which stands for the Host header's.
        if (const auto authority = absoluteTargetAuthority(target)) {
            host = *authority;
            target = target.substr(target.find(*authority) + authority->size());
            m_target = target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
            for (auto& [name, value] : m_head.headers) {
                if (equalsNoCase(name, "Host"))
                    value = std::string(host);
            }
        } else {
            m_target = std::string(target);
        }
        if (!isHostValue(host)) {
            refuse(400, "The request's Host is not a host name or address");
            return;
        }
        if (lengths > 1) {
            refuse(400, "The request has more than one Content-Length");
            return;
        }
        if (codings > 0 && (codings > 1 || !chunkedOnly)) {
            refuse(400, "The only transfer coding taken is chunked");
            return;
        }
        if (codings > 0 && lengths > 0) {
            refuse(400, "Content-Length beside Transfer-Encoding");
            return;
        }
        if (m_contentEncoded) {
            refuse(415, "A compressed body (Content-Encoding) is not taken");
            return;
        }
        m_head.method = std::string(message.method_string());
        m_head.path = m_target.substr(0, m_target.find('?'));
        m_head.remoteAddress = m_remoteAddress;
        m_head.localPort = m_localPort;
        m_keepAlive = m_parser->keep_alive();
        const bool hasBody = m_parser->chunked() || (m_parser->content_length() && *m_parser->content_length() > 0);
        m_head.hasBody = hasBody;
        if (!hasBody) {
            dispatch();
            return;
        }
        // The checks of a body's head may ask the database: a worker makes them, one of its peer's share
        // (a reserved path's on a worker of its own).
        // Held strongly while it waits: no operation is under way that would keep the connection.
        if (m_state.reserved(m_head.path) || !m_id
            || m_state.admission.askCheck(
                *m_id,
                [self = shared_from_this()] { net::post(self->m_stream.get_executor(), [self] { self->checkHead(); }); },
                m_head.method + " " + m_head.path))
            checkHead();
        else
            m_checkAsked = Clock::now();
    }

    void checkHead()
    {
        if (m_closed) {
            endCheck();
            return;
        }
        const Clock::time_point posting = Clock::now();
        if (m_checkAsked != Clock::time_point())
            m_times.checkQueue = posting - m_checkAsked;
        const bool posted = m_state.poolFor(m_head.path).tryPost([self = shared_from_this(), posting] {
            self->m_times.checkQueue += Clock::now() - posting;
            HeadDecision decision { self->m_state.limits.maxBodyBytes, 0, {}, {} };
            if (self->m_state.headCheck)
                timed(self->m_times, &RequestTimes::check,
                    [&] { decision = self->m_state.headCheck(self->m_head, self->m_remoteAddress); });
            self->endCheck();
            net::post(self->m_stream.get_executor(), [self, decision] { self->onHeadDecision(decision); });
        });
        if (!posted) {
            endCheck();
            refuse(503, "The server is busy; try again shortly");
        }
    }
    void endCheck()
    {
        if (m_id && !m_state.reserved(m_head.path))
            m_state.admission.checkEnded(*m_id);
    }

    void onHeadDecision(const HeadDecision& decision)
    {
        if (m_closed)
            return;
        if (decision.status >= 400) {
            refuse(decision.status, decision.message);
            return;
        }
        const std::size_t bound = std::min(decision.maxBodyBytes, m_state.limits.maxBodyBytes);
        m_overBoundMessage = decision.overBoundMessage.empty()
            ? "The request body is over " + std::to_string(bound / 1024) + " KB"
            : decision.overBoundMessage;
        const auto length = m_parser->content_length();
        if (length && *length > bound) {
            refuse(413, m_overBoundMessage);
            return;
        }
        // What the body may take is known now; it holds only what has come of it.
        m_parser->body_limit(std::uint64_t(bound));
        m_parser->eager(true);
        m_bodyStart = Clock::now();
        // The whole body's deadline: its head's time and its bytes at the least rate taken, from its
        // start, never moved by a trickle. A chunked body's length is known as it comes.
        m_bodyDeadline = length ? m_bodyStart + bodyTime(std::size_t(*length)) : Clock::time_point::max();
        m_lastProgress = m_bodyStart;
        // One interim answer, to a 1.1 client that waits for it, once its head is taken.
        bool expects = false;
        for (const auto& [name, value] : m_head.headers)
            expects = expects || (equalsNoCase(name, "Expect") && equalsNoCase(trimmed(value), "100-continue"));
        if (expects && m_version >= 11 && !m_continueSent) {
            m_continueSent = true;
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
            net::async_write(m_stream, net::buffer(kContinue), [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (self->m_closed)
                    return;
                if (ec) {
                    self->close();
                    return;
                }
                self->readBody();
            });
            return;
        }
        readBody();
    }

    static Clock::duration bodyTime(std::size_t bytes)
    {
        return std::chrono::seconds(HttpServer::kHeadSeconds)
            + std::chrono::milliseconds(std::uint64_t(bytes) * 1000 / HttpServer::kMinBodyBytesPerSecond);
    }

    // The body's memory is taken as it grows; false when it may not (the connection is then refused).
    bool holdBody()
    {
        const ReceivedBody& body = m_parser->get().body();
        noteBodyMemory(body.heldInMemory());
        const std::size_t capacity = body.held();
        if (capacity <= m_bodyHeld)
            return true;
        if (!m_id || !m_state.admission.takeBody(*m_id, capacity - m_bodyHeld))
            return false;
        m_bodyHeld = capacity;
        return true;
    }
    void noteBodyMemory(std::size_t bytes)
    {
        m_state.bodyMemoryBytes += std::int64_t(bytes) - m_bodyMemoryNoted;
        m_bodyMemoryNoted = std::int64_t(bytes);
    }
    void releaseBody()
    {
        noteBodyMemory(0);
        if (m_bodyHeld == 0)
            return;
        if (m_id)
            m_state.admission.releaseBody(*m_id);
        {
            std::lock_guard lock(m_state.counts);
            m_state.letGo(m_bodyHeld);
        }
        m_bodyHeld = 0;
    }

    // Feeds the parser what of the buffer it may take: a chunked body's framing is followed ahead of
    // it (ChunkFraming), and its trailers read here and dropped.
    bool feedBody()
    {
        const std::string_view bytes(static_cast<const char*>(m_buffer.data().data()), m_buffer.size());
        std::size_t allowed = bytes.size();
        if (m_parser->chunked()) {
            allowed = m_chunks.scan(bytes);
            if (m_chunks.refusal()) {
                refuse(m_chunks.refusal(), m_chunks.refusalText());
                return false;
            }
        }
        beast::error_code ec;
        std::size_t used = 0;
        if (allowed > 0) {
            used = m_parser->put(net::buffer(bytes.data(), allowed), ec);
            if (ec && ec != http::error::need_more) {
                refuseFraming(ec);
                return false;
            }
        }
        m_chunks.consumed(used);
        m_buffer.consume(used);
        if (m_parser->get().body().failed()) {
            refuse(503, "The server cannot hold the request body now; try again shortly");
            return false;
        }
        const bool lastChunk = m_parser->chunked() && m_chunks.lastChunkDue() && !m_parser->is_done();
        if (lastChunk) {
            // The trailers are dropped: the parser sees none.
            const std::string last = m_chunks.lastChunk(
                std::string_view(static_cast<const char*>(m_buffer.data().data()), m_buffer.size()));
            m_buffer.consume(m_chunks.lastChunkBytes());
            m_parser->put(net::buffer(last), ec);
            if (ec && ec != http::error::need_more) {
                refuseFraming(ec);
                return false;
            }
        }
        if (used > 0 || lastChunk) {
            m_lastProgress = Clock::now();
            if (m_id)
                m_state.admission.bodyProgress(*m_id);
        }
        return true;
    }

    void readBody()
    {
        if (m_buffer.size() > 0) {
            if (!feedBody())
                return;
            if (!holdBody()) {
                refuse(503, "The server holds as many request bodies as it takes; try again shortly");
                return;
            }
            if (m_buffer.size() == 0)
                m_buffer.shrink_to_fit();
            noteBuffer();
            // What came for a body's file is written before more is read (or the body is taken whole).
            if (m_parser->get().body().hasPending()) {
                m_parser->get().body().writePending([self = shared_from_this()] {
                    net::post(self->m_stream.get_executor(), [self] {
                        if (self->m_closed || !self->m_parser)
                            return;
                        self->noteBodyMemory(self->m_parser->get().body().heldInMemory());
                        if (self->m_parser->get().body().failed()) {
                            self->refuse(503, "The server cannot hold the request body now; try again shortly");
                            return;
                        }
                        self->bodyWritten();
                    });
                });
                return;
            }
        }
        bodyWritten();
    }

    // What has come of the body is held: it is whole, or more is read.
    void bodyWritten()
    {
        if (m_parser->is_done()) {
            dispatch();
            return;
        }
        const Clock::time_point stalled = m_lastProgress + std::chrono::seconds(HttpServer::kBodyStallSeconds);
        const Clock::time_point whole = m_parser->content_length()
            ? m_bodyDeadline
            : m_bodyStart + bodyTime(m_parser->get().body().size() + kChunkedAllowance);
        const Clock::time_point deadline = std::min(stalled, whole);
        if (deadline <= Clock::now()) {
            refuse(408, "The request body did not come in time");
            return;
        }
        read(deadline, [this](bool timedOut) {
            if (timedOut)
                refuse(408, "The request body did not come in time");
            else
                readBody();
        });
    }

    // The request whole: a worker answers it once its turn has come, and the answer is written from here.
    void dispatch()
    {
        if (m_head.hasBody)
            m_times.body = Clock::now() - m_bodyStart;
        // Nothing more is read until the answer is written: the buffer keeps the pipelined bytes it
        // holds, not a read's room besides (500 clients that never read their answers, each with a few
        // requests sent behind the first, held 64 KB each).
        if (m_buffer.capacity() > m_buffer.size() + kFirstReadBytes)
            m_buffer.shrink_to_fit();
        noteBuffer();
        auto request = std::make_shared<httplib::Request>();
        auto message = m_parser->release();
        request->method = m_head.method;
        request->target = m_target;
        request->version = "HTTP/1.1";
        const std::size_t query = request->target.find('?');
        request->path = percentDecoded(std::string_view(request->target).substr(0, query), false);
        if (query != std::string::npos)
            readQuery(std::string_view(request->target).substr(query + 1), request->params);
        // The head's fields only: a chunked body's trailers are dropped.
        for (const auto& [name, value] : m_head.headers)
            request->headers.emplace(name, value);
        std::optional<std::string> body = message.body().take();
        if (!body) {
            refuse(500, "The request body could not be read back");
            return;
        }
        request->body = std::move(*body);
        request->remote_addr = m_remoteAddress;
        request->remote_port = m_remotePort;
        request->local_addr = m_localAddress;
        request->local_port = m_localPort;
        if (request->is_multipart_form_data()
            && !readMultipartForm(request->get_header_value("Content-Type"), request->body, request->files)) {
            httplib::Response refused;
            sendError(refused, 400, "The request body is not a multipart form");
            write(400, refused);
            return;
        }
        m_waiting = request;
        m_turnAsked = Clock::now();
        // A reserved path's request takes no turn: it is never kept behind the others'.
        if (m_state.reserved(m_head.path) || !m_id) {
            serve(false);
            return;
        }
        const std::size_t turn = m_state.admission.askTurn(*m_id, m_head.method + " " + m_head.path,
            [self = shared_from_this()](std::size_t) {
                // Held strongly while it waits: no operation is under way that would keep the connection.
                net::post(self->m_stream.get_executor(), [self] {
                    // A turn that comes once the server is stopping is not served: another connection's
                    // close, as the stop goes through them, can give it before this one's own close.
                    if (self->m_closed || self->m_state.stopping) {
                        if (self->m_id)
                            self->m_state.admission.handlerEnded(*self->m_id, 0);
                        self->close();
                        return;
                    }
                    self->serve(true);
                });
            },
            m_buffer.size() > 0);
        if (turn > 0)
            serve(true);
    }

    // A worker answers the request, its turn taken when `counted`.
    void serve(bool counted)
    {
        auto request = std::move(m_waiting);
        const Clock::time_point posting = Clock::now();
        m_times.turn = posting - m_turnAsked;
        const bool posted = m_state.poolFor(m_head.path).tryPost([self = shared_from_this(), request, posting, counted]() mutable {
            self->m_times.queue = Clock::now() - posting;
            auto response = std::make_shared<httplib::Response>();
            response->status = -1;
            std::shared_ptr<StreamedAnswer> streamed;
            timed(self->m_times, &RequestTimes::handler, [&] {
                StreamedAnswer::Slot slot;
                try {
                    if (self->m_state.handler)
                        self->m_state.handler(*request, *response);
                } catch (...) {
                    *response = httplib::Response();
                    sendError(*response, 500, "Internal server error");
                }
                streamed = slot.take();
            });
            if (streamed && (response->status < 200 || response->status > 299)) {
                streamed->closed();
                streamed.reset();
            }
            // The request (its body) goes before its share of the budget does, as the answer is written.
            request.reset();
            // Its place among its peer's handlers goes now, and its answer counts what it holds: the
            // connection's next turn is not given while this one's answer is taken to be smaller than it is.
            if (counted && self->m_id)
                self->m_state.admission.handlerEnded(*self->m_id, response->body.size());
            net::post(self->m_stream.get_executor(), [self, response, streamed] {
                if (self->m_closed) {
                    if (streamed)
                        streamed->closed();
                    return;
                }
                if (response->has_header(kDropConnectionHeader)) {
                    self->close();
                    return;
                }
                if (streamed) {
                    self->stream(response->status, *response, streamed);
                    return;
                }
                // A handler that sets no status answers 200, as the request and answer types have it.
                self->write(response->status < 0 ? 200 : response->status, *response);
            });
        });
        if (!posted) {
            if (counted && m_id)
                m_state.admission.handlerEnded(*m_id, 0);
            httplib::Response busy;
            sendError(busy, 503, "The server is busy; try again shortly");
            write(503, busy);
        }
    }

    // Writes the answer, its head by Beast's serializer, a piece at a time: each piece written is its
    // progress, by which a client that stopped reading is told from one that reads.
    void write(int status, httplib::Response& response)
    {
        releaseBody();
        ++m_served;
        const bool keepAlive = m_keepAlive && m_served < m_state.limits.keepAliveRequests && !m_state.stopping;
        m_answer = std::make_unique<Answer>();
        m_answer->message = answerMessage(status, response, keepAlive, m_state.limits.idleSeconds,
            m_state.limits.keepAliveRequests - m_served, m_head.method == "HEAD",
            m_state.sendsTiming ? m_times.text() : std::string());
        m_answerBytes = m_answer->message.body().size();
        m_answer->serializer.emplace(m_answer->message);
        m_answer->serializer->limit(kWritePieceBytes);
        m_answer->keepAlive = keepAlive;
        m_answerDeadline = Clock::now() + std::chrono::seconds(HttpServer::kAnswerSeconds)
            + std::chrono::seconds(m_answerBytes / HttpServer::kMinAnswerBytesPerSecond);
        // Its client's reading counts from here: the time it waited for this thread was the server's.
        if (m_id)
            m_state.admission.answerWriting(*m_id);
        writePiece();
    }

    void writePiece()
    {
        m_stream.expires_at(m_answerDeadline);
        http::async_write_some(m_stream, *m_answer->serializer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (self->m_closed)
                return;
            if (!ec && !self->m_answer->serializer->is_done()) {
                if (self->m_id)
                    self->m_state.admission.answerProgress(*self->m_id);
                self->writePiece();
                return;
            }
            const bool keepAlive = self->m_answer->keepAlive;
            self->m_answer.reset();
            if (self->m_id)
                self->m_state.admission.answerWritten(*self->m_id);
            {
                std::lock_guard lock(self->m_state.counts);
                self->m_state.letGo(self->m_answerBytes);
            }
            self->m_answerBytes = 0;
            if (ec) {
                self->close();
                return;
            }
            if (keepAlive)
                self->nextRequest();
            else
                self->linger();
        });
    }

    // Writes a streamed answer's head, and then what its stream is sent as it comes, until either side
    // ends it. The connection reads no further request: what its client sends is dropped, and its
    // closing ends the stream. No idle deadline holds; each write has the answers' deadline.
    void stream(int status, httplib::Response& response, std::shared_ptr<StreamedAnswer> streamed)
    {
        releaseBody();
        m_parser.reset();
        m_streamed = std::move(streamed);
        // Its head alone, with no length: the body is what the stream is sent, until the connection closes.
        http::response<http::string_body> message = answerMessage(status, response, false, 0, 0, true);
        message.erase(http::field::content_length);
        std::ostringstream head;
        head << message.base();
        m_streamBytes = head.str();
        m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
        m_streamWriting = true;
        if (m_id)
            m_state.admission.answerWriting(*m_id);
        net::async_write(m_stream, net::buffer(m_streamBytes), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->m_streamWriting = false;
            // The connection holds no answer from now on, only its place.
            if (self->m_id)
                self->m_state.admission.answerWritten(*self->m_id);
            if (self->m_closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            self->m_stream.expires_never();
            std::weak_ptr<Session> weak = self;
            self->m_streamed->attach([weak] {
                if (const auto session = weak.lock())
                    net::post(session->m_stream.get_executor(), [session] { session->flushStream(); });
            });
            self->watchStreamClient();
            self->flushStream();
        });
    }

    void flushStream()
    {
        if (m_closed || m_streamWriting || !m_streamed)
            return;
        bool endAsked = false;
        m_streamBytes.clear();
        if (!m_streamed->take(m_streamBytes, endAsked)) {
            close();
            return;
        }
        if (m_streamBytes.empty()) {
            if (endAsked)
                linger();
            return;
        }
        m_streamWriting = true;
        m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds)
            + std::chrono::seconds(m_streamBytes.size() / HttpServer::kMinAnswerBytesPerSecond));
        net::async_write(m_stream, net::buffer(m_streamBytes), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->m_streamWriting = false;
            if (self->m_closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            self->m_stream.expires_never();
            self->flushStream();
        });
    }

    // A stream's client sends nothing more: what comes is dropped, and its end closes the connection.
    void watchStreamClient() { dropWhatComes(std::numeric_limits<std::size_t>::max()); }

    // Answers `status` with the error body and closes the connection once the answer is written.
    void refuse(int status, const std::string& message)
    {
        if (m_closed)
            return;
        // The body read so far goes before its share of the budget does.
        m_parser.reset();
        releaseBody();
        m_refusal = std::make_unique<http::response<http::string_body>>(errorMessage(status, message));
        m_stream.expires_after(std::chrono::seconds(HttpServer::kAnswerSeconds));
        http::async_write(m_stream, *m_refusal, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (self->m_closed)
                return;
            self->m_refusal.reset();
            if (ec)
                self->close();
            else
                self->linger();
        });
    }

    // Shuts the connection for writing and reads and drops what its client still sends until it
    // closes (or a while has passed): a close with bytes unread would reset the connection, and the
    // client lose the answer it was sent.
    void linger()
    {
        m_parser.reset();
        m_buffer.clear();
        m_buffer.shrink_to_fit();
        noteBuffer();
        {
            std::lock_guard lock(m_state.counts);
            m_lingering = m_state.lingering < kMaxLingering;
            m_state.lingering += m_lingering ? 1 : 0;
        }
        beast::error_code ec;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (!m_lingering || ec) {
            close();
            return;
        }
        ++m_readGeneration;
        m_timer.expires_after(std::chrono::seconds(HttpServer::kLingerSeconds));
        m_timer.async_wait([self = shared_from_this()](beast::error_code timerError) {
            if (!timerError)
                self->close();
        });
        drain();
    }

    // Waits for what the client still sends and drops it; past the lingering bound the connection closes.
    void drain() { dropWhatComes(HttpServer::kMaxLingerBytes); }

    // What the client sends is read into a buffer of the I/O thread's, as it comes, and dropped: a lingering
    // connection (a thousand of them, refused as their bodies came) holds no buffer of its own. Its end, a
    // failure or more than `bound` bytes in all close the connection.
    void dropWhatComes(std::size_t bound)
    {
        m_stream.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this(), bound](beast::error_code ec) {
            if (self->m_closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            thread_local std::vector<char> dropped(kReadBytes);
            tcp::socket& socket = self->m_stream.socket();
            beast::error_code readError;
            socket.non_blocking(true, readError);
            for (;;) {
                self->m_drained += socket.read_some(net::buffer(dropped), readError);
                if (readError == net::error::would_block || readError == net::error::try_again)
                    break;
                if (readError || self->m_drained > bound) {
                    self->close();
                    return;
                }
            }
            self->dropWhatComes(bound);
        });
    }

    void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        m_parser.reset();
        releaseBody();
        m_timer.cancel();
        beast::error_code ec;
        m_stream.socket().close(ec);
        leaveAdmission();
        if (m_streamed)
            m_streamed->closed();
    }

    // An answer being written: its message, and the serializer that writes it.
    struct Answer
    {
        http::response<http::string_body> message;
        std::optional<http::serializer<false, http::string_body>> serializer;
        bool keepAlive = false;
    };

    HttpServer::State& m_state;
    beast::tcp_stream m_stream;
    net::steady_timer m_timer;
    std::uint64_t m_readGeneration = 0;
    bool m_timedOut = false;
    beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    ChunkFraming m_chunks;
    RequestHead m_head;
    std::string m_headBytes;
    std::string m_target; // in origin form
    std::unique_ptr<Answer> m_answer;
    std::unique_ptr<http::response<http::string_body>> m_refusal;
    std::size_t m_answerBytes = 0;
    std::string m_overBoundMessage;
    const std::optional<Admission::ConnectionId> m_id; // none for a connection refused as it was accepted
    std::string m_remoteAddress;
    std::string m_localAddress;
    int m_remotePort = 0;
    int m_localPort = 0;
    unsigned m_version = 11;
    bool m_lingering = false;
    bool m_closed = false;
    bool m_keepAlive = true;
    bool m_headStarted = false;
    bool m_continueSent = false;
    bool m_contentEncoded = false;
    std::size_t m_served = 0;
    std::size_t m_bodyHeld = 0;
    std::int64_t m_bufferNoted = 0;
    std::int64_t m_bodyMemoryNoted = 0;
    std::shared_ptr<httplib::Request> m_waiting;
    std::shared_ptr<StreamedAnswer> m_streamed; // the answer goes on as a stream
    std::string m_streamBytes; // its bytes being written
    bool m_streamWriting = false;
    std::size_t m_drained = 0;
    Clock::time_point m_headDeadline;
    Clock::time_point m_bodyStart;
    Clock::time_point m_bodyDeadline;
    Clock::time_point m_answerDeadline;
    Clock::time_point m_turnAsked;
    Clock::time_point m_checkAsked;
    const Clock::time_point m_accepted = Clock::now();
    RequestTimes m_times;
    Clock::time_point m_lastProgress;
};

void HttpServer::State::take(tcp::socket socket)
{
    beast::error_code peerError;
    const std::string peer = peerKey(socket.remote_endpoint(peerError).address().to_string());
    // The connection's admission closes it by a weak hold, made before the session is: filled in once it is.
    auto holder = std::make_shared<std::weak_ptr<Session>>();
    std::optional<Admission::ConnectionId> id;
    if (!peerError)
        id = admission.open(peer, [holder] { Session::evictor(*holder)(); });
    auto session = std::make_shared<Session>(*this, std::move(socket), id);
    *holder = session;
    if (id)
        session->start();
    else
        session->refuseAtAccept();
}

void HttpServer::State::accept()
{
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (stopping)
            return;
        if (!ec) {
            take(std::move(socket));
            // Those that have come meanwhile are taken now too (the acceptor does not block): one a turn of
            // the I/O loop would leave a new client waiting behind all the loop has to do for the others,
            // and a flood of connections would make every client wait that long.
            for (std::size_t more = 0; more < kAcceptsATurn && !stopping; ++more) {
                beast::error_code next;
                tcp::socket waiting = acceptor.accept(net::make_strand(io), next);
                if (next)
                    break;
                take(std::move(waiting));
            }
        } else if (ec == net::error::no_descriptors || ec == net::error::no_buffer_space) {
            // Out of descriptors: the next accept waits a moment rather than spinning on the same error.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        accept();
    });
}

HttpServer::HttpServer(Limits limits)
    : m_state(std::make_shared<State>(limits))
{
}

HttpServer::~HttpServer()
{
    stop();
    m_state->pool.shutdown();
    m_state->reservedPool.shutdown();
    for (std::thread& thread : m_state->ioThreads) {
        if (thread.joinable())
            thread.join();
    }
}

int HttpServer::bind(const std::string& host, int port)
{
    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec)
        return -1;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = m_state->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (ec)
        return -1;
    acceptor.set_option(net::socket_base::reuse_address(true), ec);
    acceptor.bind(endpoint, ec);
    if (ec)
        return -1;
    acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        return -1;
    // What accept() takes beside the connection it waited for must never block the I/O thread.
    acceptor.non_blocking(true, ec);
    if (ec)
        return -1;
    return acceptor.local_endpoint().port();
}

bool HttpServer::run()
{
    State& state = *m_state;
    if (!state.acceptor.is_open())
        return false;
    state.handler = m_handler;
    state.headCheck = m_headCheck;
    {
        // The trimming thread reads it under the counts' lock.
        std::lock_guard lock(state.counts);
        state.onGivingBack = m_onGivingBack;
    }
    auto guard = net::make_work_guard(state.io);
    state.accept();
    state.recheckLater();
    for (std::size_t i = 1; i < state.limits.ioThreads; ++i)
        state.ioThreads.emplace_back([&state] { state.io.run(); });
    m_running = true;
    state.io.run();
    m_running = false;
    for (std::thread& thread : state.ioThreads)
        thread.join();
    state.ioThreads.clear();
    return true;
}

void HttpServer::stop()
{
    State& state = *m_state;
    if (state.stopping.exchange(true))
        return;
    net::post(state.acceptor.get_executor(), [&state] {
        beast::error_code ec;
        state.acceptor.close(ec);
        state.recheckTimer.cancel();
    });
    std::vector<std::shared_ptr<Session>> open;
    {
        std::lock_guard lock(state.sessionsMutex);
        for (const auto& weak : state.sessions) {
            if (auto session = weak.lock())
                open.push_back(std::move(session));
        }
        state.sessions.clear();
    }
    for (const auto& session : open)
        session->shutDown();
    open.clear();
    // Those waiting for their turn are closed now too, not when their turn would come.
    state.admission.dropWaits();
    // Handlers under way finish on the workers; what they answer is dropped with the I/O loop.
    state.pool.shutdown();
    state.reservedPool.shutdown();
    // The connections close on their own threads; a moment at most is given them.
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until && m_running) {
        {
            std::lock_guard lock(state.counts);
            if (state.admission.counts().connections == 0 && state.lingering == 0)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.io.stop();
}

std::size_t HttpServer::openConnections() const
{
    return m_state->admission.counts().connections;
}

std::size_t HttpServer::waitingTasks() const
{
    return m_state->pool.waiting() + m_state->reservedPool.waiting();
}

HttpServer::Load HttpServer::load() const
{
    Load load;
    const Admission::Counts held = m_state->admission.counts();
    load.open = held.connections;
    load.answerWaits = held.waiting;
    load.answerBytes = held.held(Admission::Hold::answer);
    load.bodyBytes = held.held(Admission::Hold::body);
    load.handlers = held.handlers;
    load.checks = held.checks;
    load.evicted = held.evicted;
    {
        std::lock_guard lock(m_state->counts);
        load.lingering = m_state->lingering;
        load.trimsOwed = m_state->trimsOwed;
        load.trims = m_state->trims;
    }
    load.bodyMemoryBytes = std::size_t(std::max<std::int64_t>(0, m_state->bodyMemoryBytes.load()));
    load.bufferBytes = std::size_t(std::max<std::int64_t>(0, m_state->bufferBytes.load()));
    load.waiting = m_state->pool.waiting() + m_state->reservedPool.waiting();
    return load;
}

std::size_t HttpServer::bodyBytesHeld() const
{
    return m_state->admission.counts().held(Admission::Hold::body);
}

} // namespace standin
