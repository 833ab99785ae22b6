/*
 * Gathers a request body in a string and, once it would pass 64 KB, in a temporary file written by
 * one background thread. append() only collects bytes; writePending() hands them over as a job,
 * and take() gives the whole body back. Jobs run one by one in the order posted, which is why a
 * file is opened before it is written and let go after its last write. The file's state is shared
 * between the body and its jobs, so a body may be destroyed while a write still waits.
 */
#include "http/BodyStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <filesystem>
#include <thread>
#include <utility>

namespace standin {

namespace {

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

// Lets go of a body's file, on the spill thread (after the writes handed to it before).
void dropSpillFile(std::shared_ptr<SpillFile>& file)
{
    // The descriptor is read when the job runs, not here: an earlier job may be yet to open the
    // file.
    if (file)
        SpillThread::instance().post([file = std::move(file)] { SpillThread::instance().letGo(file->fd); });
    file.reset();
}

} // namespace

SpillThread& SpillThread::instance()
{
    // Never destroyed: a server stopping may still hand it a file to let go.
    static SpillThread* const thread = new SpillThread();
    return *thread;
}

SpillThread::SpillThread()
{
    std::thread([this] {
        for (;;) {
            std::function<void()> job;
            {
                // The lock is let go before the job runs, so a slow write does not hold up post().
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }).detach();
}

void SpillThread::post(std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    m_ready.notify_one();
}

int SpillThread::open()
{
    if (m_kept.empty())
        return openSpillFile();
    const int fd = m_kept.back();
    m_kept.pop_back();
    return fd;
}

void SpillThread::letGo(int fd)
{
    if (fd < 0)
        return;
    // The file's position needs no reset, as reads and writes here name their offsets. A file that
    // cannot be emptied is closed, so no old bytes reach the next body.
    if (m_kept.size() < kKeptFiles && ::ftruncate(fd, 0) == 0)
        m_kept.push_back(fd);
    else
        ::close(fd);
}

ReceivedBody& ReceivedBody::operator=(ReceivedBody&& other) noexcept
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

ReceivedBody::~ReceivedBody()
{
    dropSpillFile(m_file);
}

std::size_t ReceivedBody::held() const
{
    if (!m_file)
        return m_memory.capacity();
    // For 70000 bytes this is 131072, or 100000 when that length is declared. It is not less than
    // what has come.
    const std::size_t doubled = std::bit_ceil(m_size);
    return m_declared > 0 ? std::max(m_size, std::min(doubled, m_declared)) : doubled;
}

void ReceivedBody::append(std::string_view bytes, std::size_t declared)
{
    m_declared = declared;
    if (bytes.empty())
        return;
    // Exactly 65536 bytes still stay in memory. At the first byte past them, all that was gathered
    // becomes the first pending bytes, so the file holds the body from offset 0.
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
        // With room for 4096 and 5000 bytes needed, the room becomes 8192, or 6000 if that is the
        // declared length.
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

void ReceivedBody::writePending(std::function<void()> written)
{
    // The offset is fixed here, before the job runs: batches of 70000 and 30000 bytes go to 0 and
    // 70000.
    const std::size_t at = m_written;
    m_written += m_pending.size();
    SpillThread::instance().post([file = m_file, bytes = std::move(m_pending), at, written = std::move(written)] {
        // A failed open is remembered, so later batches do not try again.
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
        // Runs after a failed write too, so that the caller does not wait for ever; it must then
        // ask failed().
        written();
    });
    m_pending = std::string();
}

// Reads on the calling thread, so the last `written` must have run before this is called.
std::optional<std::string> ReceivedBody::take()
{
    if (!m_file)
        return std::move(m_memory);
    std::string whole(m_size, '\0');
    std::size_t at = 0;
    while (at < m_size && !m_file->failed) {
        const ssize_t n = ::pread(m_file->fd, whole.data() + at, m_size - at, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means that the file ended before m_size bytes; the short body is then refused
        // below.
        if (n <= 0)
            break;
        at += std::size_t(n);
    }
    // The file goes whether or not the read succeeded, so the body can be taken only once.
    dropSpillFile(m_file);
    if (at < m_size)
        return std::nullopt;
    return whole;
}

} // namespace standin
