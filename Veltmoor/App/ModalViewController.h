#pragma once

#include <functional>

// A screen the tablet shell shows as a modal over its dimmed panes. cancel() closes it the way its own
// cancel or back control does; that path ends in the navigation manager's didDismissModal(), which hides
// the backdrop. A tap on the backdrop outside the modal calls cancel() and nothing else, so a modal that
// asks before it closes asks then too.
class ModalViewController
{
public:
    virtual ~ModalViewController() = default;
    virtual void cancel() = 0;
    // cancel() for a caller that waits for its outcome: a modal that asks before it closes (work would be
    // lost) tells `answered` false when the user chose to stay, and true once it has closed. A modal that
    // closes at once needs no answer: the caller sees it gone from the shell.
    virtual void cancelAnswering(std::function<void(bool closed)> answered)
    {
        (void)answered;
        cancel();
    }
};
