#include "platform/core/QuitOnSignal.h"

#include <QCoreApplication>
#include <QTimer>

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
