#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

#include <QPointer>

namespace platform {
class TapGestureRecognizer;
class Window;
} // namespace platform

// The navigation wrapper of the tablet's modal sheets (the e-mail to the listing agents, the tag
// editor). While on screen it listens to taps anywhere in its window without taking them from the
// views under them. A tap outside the sheet does nothing: the sheets hold typed input that a stray tap
// must not throw away; they close through their own buttons or close().
class DismissableNavigationController : public platform::NavigationController, public platform::GestureRecognizerDelegate
{
    Q_OBJECT

public:
    explicit DismissableNavigationController(platform::ViewController* root = nullptr, QObject* parent = nullptr);
    ~DismissableNavigationController() override;

    platform::TapGestureRecognizer* tapOutsideRecognizer() const;
    bool shouldRecognizeSimultaneously(platform::GestureRecognizer*, platform::GestureRecognizer*) override
    {
        return true;
    }
    void handleTapBehind(platform::GestureRecognizer& recognizer);
    // Dismisses the sheet, animated.
    void close();

protected:
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The window the recogniser is attached to, held as the widget it is: a sheet still up as the app quits
    // goes with the window's children, after the window's own part has gone, and must not read it as a window.
    platform::Window* recognizerWindow() const;

    QPointer<platform::TapGestureRecognizer> m_tapOutsideRecognizer;
    QPointer<QWidget> m_recognizerWindow;
};
