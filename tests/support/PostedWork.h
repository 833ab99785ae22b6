#pragma once

namespace testsupport {

// Runs the main thread's event loop until everything posted to it before this call (dispatched work,
// queued signals) has run, or the generous time-out passes; returns whether it did. Posted work runs in
// order, so a completion or signal already on its way has arrived by then: a test that checks that
// nothing further comes looks after this, not after a guessed sleep.
bool runPostedSoFar(int timeoutMs = 5000);

// Waits until every HTTP request of the process has finished and its completion has run (an overtaken
// answer that should change nothing has then come and gone), or the generous time-out passes.
bool waitUntilAnswersAreIn(int timeoutMs = 10000);

// Waits until the photos asked for so far have come or failed and what their arrival starts has run:
// the HTTP answers are in, the shared image loader's disk reads and writes are done and the completions
// they posted have run, twice over, since a photo's arrival may ask for the next one. For pictures of
// screens that show photos and for checks that a photo did or did not arrive.
bool waitUntilPhotosAreIn(int timeoutMs = 10000);

} // namespace testsupport
