#pragma once

namespace platform {

// SIGINT, SIGTERM and SIGHUP end the application's event loop as QCoreApplication::quit() does,
// so that a program stopped from outside (a terminal's Ctrl-C, `kill`, a closed session) ends in
// order: its exec() returns and its teardown runs, instead of dying wherever it stands. Call once
// on the main thread, once the application object exists.
void quitOnTerminationSignals();

} // namespace platform
