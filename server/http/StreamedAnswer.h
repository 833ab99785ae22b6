#pragma once

#include "http/HttpServer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace standin {

// The server's side of an AnswerStream: what waits to be written, and the connection's hooks. The
// handler's thread, the hub's and the connection's I/O thread all reach it, under its own lock; no
// work of anyone else's runs under that lock.
class StreamedAnswer : public AnswerStream
{
public:
    bool send(std::string bytes) override;
    void end() override;
    void whenClosed(std::function<void()> work) override;

    // The connection's: `wake` is run (from any thread) each time bytes or an end wait; take() hands
    // them over, false once the stream is to close at once (its client read too slowly).
    void attach(std::function<void()> wake);
    bool take(std::string& bytes, bool& endAsked);
    // The connection has gone: the closing work runs now, on this thread.
    void closed();

    // While a handler runs on this thread, the stream streamTheAnswer() gives it, made on first ask.
    class Slot
    {
    public:
        Slot();
        ~Slot();
        std::shared_ptr<StreamedAnswer> take() { return std::move(m_made); }

    private:
        friend std::shared_ptr<AnswerStream> streamTheAnswer();
        std::shared_ptr<StreamedAnswer> m_made;
        Slot* m_outer;
    };

private:
    std::mutex m_mutex;
    std::string m_queued;
    bool m_closed = false;
    bool m_tooSlow = false;
    bool m_endAsked = false;
    std::function<void()> m_wake;
    std::function<void()> m_closedWork;
};

} // namespace standin
