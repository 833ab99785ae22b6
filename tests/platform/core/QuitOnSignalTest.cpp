#include "platform/core/QuitOnSignal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Raises the signal from the running loop and runs it; whether the loop ended by itself (not by a guard
// of 10 s) and with 0.
bool signalEndsTheLoop(int signal)
{
    bool timedOut = false;
    QTimer::singleShot(0, [signal] { ::raise(signal); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    return QCoreApplication::exec() == 0 && !timedOut;
}

} // namespace

// A termination signal ends the event loop the way quit() does: exec() returns 0 and what
// follows it runs.
TEST(QuitOnSignal, ATerminationSignalEndsTheEventLoop)
{
    platform::quitOnTerminationSignals();
    for (int signal : { SIGTERM, SIGINT })
        EXPECT_TRUE(signalEndsTheLoop(signal)) << signal;
}

// A window that refuses to close (a form asking first whether to drop its input) does not keep a
// termination signal from ending the program.
TEST(QuitOnSignal, AWindowThatRefusesToCloseDoesNotHoldTheSignalBack)
{
    struct Refusing : QWidget
    {
        int asked = 0;
        void closeEvent(QCloseEvent* event) override
        {
            ++asked;
            event->ignore();
        }
    } window;
    window.show();
    platform::quitOnTerminationSignals();
    EXPECT_TRUE(signalEndsTheLoop(SIGTERM));
    EXPECT_EQ(window.asked, 0) << "the window was asked, as a user's close asks it";
}
