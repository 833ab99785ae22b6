#pragma once

// A screen the tablet shell shows as a modal over its dimmed panes. cancel() closes it the way its own
// cancel or back control does; that path ends in the navigation manager's didDismissModal(), which hides
// the backdrop. A tap on the backdrop outside the modal calls cancel() and nothing else, so a modal that
// asks before it closes asks then too.
class ModalViewController
{
public:
    virtual ~ModalViewController() = default;
    virtual void cancel() = 0;
};
