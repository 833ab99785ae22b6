/*
 * Hashes and checks passwords, makes and digests tokens, and writes owner-only files. Password
 * work has two separate limits: callers take a turn, which is refused at once when none is left,
 * while hashing and checking themselves wait on a semaphore for a place. The counters are
 * process-wide atomics shared by all threads.
 */
#include "store/Secrets.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <semaphore>
#include <vector>

namespace standin {

namespace {
std::string toHex(const unsigned char* bytes, size_t size)
{
    // The extra character is room for the zero that sodium_bin2hex writes at the end; pop_back()
    // then drops it, so 32 bytes pass through 65 characters and return as 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

std::atomic<std::uint64_t> g_passwordChecks { 0 };
std::atomic<int> g_hashesUnderWay { 0 };
std::atomic<int> g_mostHashesAtOnce { 0 };
std::atomic<int> g_passwordTurns { 0 };

// Holds one of the hashing places while it lives.
class HashPlace
{
public:
    HashPlace()
    {
        places().acquire();
        const int now = ++g_hashesUnderWay;
        int most = g_mostHashesAtOnce.load();
        // A failed exchange reloads `most`: with `now` 3 and `most` 2, another thread storing 4
        // first ends the loop and the higher peak stays.
        while (now > most && !g_mostHashesAtOnce.compare_exchange_weak(most, now)) { }
    }
    // The count falls before the place is released; the other way round, a waiting thread could be
    // counted beside this one and the peak could read 5 with 4 places.
    ~HashPlace()
    {
        --g_hashesUnderWay;
        places().release();
    }
    HashPlace(const HashPlace&) = delete;
    HashPlace& operator=(const HashPlace&) = delete;

private:
    static std::counting_semaphore<>& places()
    {
        static std::counting_semaphore<> semaphore(Secrets::kConcurrentHashes);
        return semaphore;
    }
};
} // namespace

std::optional<Secrets::PasswordTurn> Secrets::PasswordTurn::take()
{
    // fetch_add gives the count before the addition: 15 grants the sixteenth turn, while 16 is
    // refused and the addition undone.
    if (g_passwordTurns.fetch_add(1) >= kPasswordTurns) {
        --g_passwordTurns;
        return std::nullopt;
    }
    return PasswordTurn();
}

Secrets::PasswordTurn::~PasswordTurn()
{
    // A moved-from turn no longer holds anything, so each turn is given back once.
    if (m_held)
        --g_passwordTurns;
}

bool Secrets::initialise()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::string> Secrets::hashPassword(const std::string& password, Cost cost)
{
    if (!initialise())
        return std::nullopt;
    const bool minimal = cost == Cost::Minimal;
    char hash[crypto_pwhash_STRBYTES];
    const HashPlace place;
    if (crypto_pwhash_str(hash, password.data(), password.size(),
            minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
            minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return std::nullopt;
    return std::string(hash);
}

bool Secrets::verifyPassword(const std::string& hash, const std::string& password)
{
    // STRBYTES includes the ending zero, so a text that long cannot be a hash; such input neither
    // counts as a check nor waits for a place.
    if (!initialise() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    ++g_passwordChecks;
    const HashPlace place;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::uint64_t Secrets::passwordChecks()
{
    return g_passwordChecks.load();
}

int Secrets::mostHashesAtOnce()
{
    return g_mostHashesAtOnce.load();
}

std::string Secrets::newToken()
{
    initialise();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return toHex(bytes, sizeof bytes);
}

std::string Secrets::hashToken(const std::string& token)
{
    initialise();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return toHex(digest, sizeof digest);
}

bool Secrets::writeOwnerOnlyFile(const std::string& path, const std::string& content, std::string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot write " + path;
        return false;
    }
    // A file that existed keeps its mode through open(); make it the owner's alone.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    const std::string line = content + "\n";
    size_t written = 0;
    while (ok && written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n <= 0)
            ok = false;
        else
            written += size_t(n);
    }
    // close() stands first so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        error = "cannot write " + path;
    return ok;
}

} // namespace standin
