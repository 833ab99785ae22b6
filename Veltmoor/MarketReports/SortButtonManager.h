#pragma once

#include <QPointer>
#include <QRectF>

#include <optional>

class CircleButton;

enum class SortButtonState { hidden, visible };

// The floating sort button of a screen: shown and hidden with a spring. Requests that arrive while the
// button moves only change the state asked for; the running animation corrects towards the last one
// when it ends, so the button never stops halfway or ends in a state nobody asked for last.
class SortButtonManager
{
public:
    virtual ~SortButtonManager() = default;

    QPointer<CircleButton> sortButton;
    std::optional<QRectF> sortButtonInitialFrame;
    std::optional<QRectF> sortButtonFinalFrame;
    std::optional<double> sortButtonInitialAlpha;
    SortButtonState sortButtonIntendedState = SortButtonState::visible;
    SortButtonState sortButtonActualState = SortButtonState::visible;
    bool sortButtonIsAnimating = false;

    void showSortButton(bool animated = true);
    void hideSortButton();
    bool sortButtonShouldChangeState() const { return sortButtonIntendedState != sortButtonActualState; }

protected:
    // The object whose life bounds the animations' completions.
    virtual QObject* sortButtonContext() = 0;
};
