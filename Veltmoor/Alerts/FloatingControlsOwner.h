#pragma once

class QObject;

// A screen whose own controls float above the screens it holds (the phone root's tab bar). A prompt embedded
// in one of those screens means to cover the whole screen, so the floating controls step aside from the moment
// it shows until it ends; several prompts may be up at once, and the controls come back after the last.
class FloatingControlsOwner
{
public:
    virtual ~FloatingControlsOwner() = default;
    virtual void promptWillCover(QObject* prompt) = 0;
    virtual void promptDidEnd(QObject* prompt) = 0;
};
