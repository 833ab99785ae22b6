// The raw clients' socket calls under a storm of signals, as a fuzz target meets libFuzzer's timer:
// a wait, a connect, a write or a read that a signal cuts short must go on, not read as the
// server's silence or its close.
#include "support/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

std::atomic<int> g_signals { 0 };

void countSignal(int)
{
    ++g_signals;
}

// Interrupts `target` every 100 µs with a signal whose handler does not ask for calls to restart,
// as libFuzzer's own timer handler does not.
class SignalStorm
{
public:
    explicit SignalStorm(pthread_t target)
    {
        struct sigaction action {};
        action.sa_handler = countSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGUSR2, &action, &m_previous);
        m_thread = std::thread([this, target] {
            while (!m_stop) {
                pthread_kill(target, SIGUSR2);
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    }
    ~SignalStorm()
    {
        m_stop = true;
        m_thread.join();
        sigaction(SIGUSR2, &m_previous, nullptr);
    }

private:
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    struct sigaction m_previous {};
};

// A listening socket on a port of its own.
struct Listener
{
    Listener()
    {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 16);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listener() { close(fd); }
    int fd = -1;
    int port = 0;
};

} // namespace

TEST(LoopbackSocket, EveryCallGoesOnThroughSignals)
{
    Listener listener;
    constexpr size_t kUpload = 8 * 1024 * 1024;
    std::atomic<size_t> uploaded { 0 };
    // The server: takes the upload slowly, keeps silent a while, answers, keeps silent again, closes.
    std::thread server([&] {
        const int peer = accept(listener.fd, nullptr, nullptr);
        char buffer[4096];
        while (uploaded < kUpload) {
            const ssize_t n = loopback::receiveSome(peer, buffer, sizeof buffer);
            if (n <= 0)
                break;
            uploaded += size_t(n);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        loopback::sendAll(peer, "hello");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        close(peer);
    });

    g_signals = 0;
    std::string received;
    bool sent = false, silentForItsWhole = false, closed = false;
    {
        SignalStorm storm(pthread_self());
        const int fd = loopback::connectTo(listener.port);
        ASSERT_GE(fd, 0);
        sent = loopback::sendAll(fd, std::string(kUpload, 'x'));
        // Nothing comes for 300 ms: a short wait ends empty, and only once its time is up.
        const auto asked = std::chrono::steady_clock::now();
        silentForItsWhole = !loopback::readable(fd, 100) && std::chrono::steady_clock::now() - asked >= std::chrono::milliseconds(100);
        char buffer[64];
        for (;;) {
            if (!loopback::readable(fd, 20000))
                break;
            const ssize_t n = loopback::receiveSome(fd, buffer, sizeof buffer);
            if (n <= 0) {
                closed = n == 0;
                break;
            }
            received.append(buffer, size_t(n));
        }
        close(fd);
    }
    server.join();

    EXPECT_GT(g_signals.load(), 100) << "the storm interrupted nothing";
    EXPECT_TRUE(sent);
    EXPECT_EQ(uploaded.load(), kUpload);
    EXPECT_TRUE(silentForItsWhole);
    EXPECT_EQ(received, "hello");
    EXPECT_TRUE(closed) << "a read cut short was taken for the close, or the wait for one for silence";
}
