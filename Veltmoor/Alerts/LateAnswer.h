#pragma once

#include <QString>

namespace platform {
class ViewController;
}

// What a form says when its request answers after the form has gone. Said at once over whatever stands
// then, the word would read as the answer to the form the user has opened since (the next ADD CLIENT,
// whose own request is still on its way) and would cover what is typed there. So a late word names its own
// attempt, and it waits while any form stands open: it is shown over the top screen once none does.
namespace LateAnswer {

// A form stands open from its appearance until it has gone: popped, dismissed or deleted. A form covered by
// a screen it pushed itself (a picker) is still open. Calling either twice is harmless.
void formOpened(platform::ViewController* form);
void formLeft(platform::ViewController* form);

// True while a form told of stands open.
bool aFormStandsOpen();

// An alert `title` over `message` with an "Ok" button: over the top screen now when no form stands open,
// else once the last open one has gone. The top screen is that of the window `near` (the screen the
// attempt came from) is in, while it is there. Words held back are said in the order they came.
void say(const QString& title, const QString& message, platform::ViewController* near = nullptr);

// How many words wait (for tests).
int heldBack();

} // namespace LateAnswer
