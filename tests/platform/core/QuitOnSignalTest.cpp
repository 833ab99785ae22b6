#include "platform/core/QuitOnSignal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

// A termination signal ends the event loop the way quit() does: exec() returns 0 and what
// follows it runs.
TEST(QuitOnSignal, ATerminationSignalEndsTheEventLoop)
{
    platform::quitOnTerminationSignals();
    for (int signal : { SIGTERM, SIGINT }) {
        bool timedOut = false;
        QTimer::singleShot(0, [signal] { ::raise(signal); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(10000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << signal;
        EXPECT_FALSE(timedOut) << signal;
    }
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
    bool timedOut = false;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(window.asked, 0) << "the window was asked, as a user's close asks it";
}
