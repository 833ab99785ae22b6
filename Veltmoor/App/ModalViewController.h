#pragma once

// A screen the tablet shell shows as a modal pane; cancel() closes it.
class ModalViewController
{
public:
    virtual ~ModalViewController() = default;
    virtual void cancel() = 0;
};
