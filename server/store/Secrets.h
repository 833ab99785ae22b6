#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace standin {

// Password and token handling. Passwords are kept as argon2id hashes (libsodium's
// crypto_pwhash_str, salt and limits inside the text); tokens are random and only their SHA-256
// is stored, which is enough because a token, unlike a password, carries full entropy.
class Secrets
{
public:
    enum class Cost {
        Interactive, // libsodium's interactive limits: the running server
        Minimal, // the least libsodium allows: tests and `--fast-hash`, so creating users stays quick
    };

    // Initialises libsodium once; false when it cannot run (then nothing here works).
    static bool initialise();

    // At most kConcurrentHashes hashings and checks run at once (each takes 64 MB at the interactive
    // cost); the others wait for one to end.
    static constexpr int kConcurrentHashes = 4;
    // Requests that hash or check a password each hold a turn while they do (waiting for a place
    // included): at most kPasswordTurns at once, so that a flood of sign-ins holds that many workers
    // and no more. take() gives nothing when they are all held: the caller is answered busy at once.
    static constexpr int kPasswordTurns = 16;
    class PasswordTurn
    {
    public:
        static std::optional<PasswordTurn> take();
        PasswordTurn(PasswordTurn&& other) noexcept
            : m_held(std::exchange(other.m_held, false))
        {
        }
        PasswordTurn& operator=(PasswordTurn&&) = delete;
        ~PasswordTurn();

    private:
        PasswordTurn() = default;
        bool m_held = true;
    };
    static std::optional<std::string> hashPassword(const std::string& password, Cost cost);
    static bool verifyPassword(const std::string& hash, const std::string& password);
    // How many checks verifyPassword() has made, and the most hashings and checks that ran at once,
    // since the process started.
    static std::uint64_t passwordChecks();
    static int mostHashesAtOnce();

    // 32 random bytes as 64 lower-case hex digits.
    static std::string newToken();
    // Lower-case hex SHA-256 of the token text.
    static std::string hashToken(const std::string& token);

    // Writes `content` and a line end to `path`, readable and writable by the owner only (a file that
    // existed is made so too). False with a reason in `error`; the content is never in it.
    static bool writeOwnerOnlyFile(const std::string& path, const std::string& content, std::string& error);
};

} // namespace standin
