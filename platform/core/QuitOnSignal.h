#pragma once

namespace platform {

// SIGINT, SIGTERM and SIGHUP end the application's event loop (exec() returns 0), so that a program
// stopped from outside (a terminal's Ctrl-C, `kill`, a closed session) ends in order: its teardown
// runs, instead of dying wherever it stands. No window is asked whether it may close: one that asks
// the user first (a form holding input) does not keep the program running. Call once on the main
// thread, once the application object exists.
void quitOnTerminationSignals();

} // namespace platform
