#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>

// One pane of the tablet shell: it shows one screen at a time in its own view, keeps its own
// stack of screens and fades every newly shown screen in over half a second. It has no bar and
// no slide transition; the shell drives it through the operations below.
class iPadNavigationController : public platform::ViewController
{
    Q_OBJECT
public:
    static constexpr double fadeDuration = 0.5;

    explicit iPadNavigationController(QObject* parent = nullptr);

    // The screen shown (or about to be), always the last of the stack after an operation. Setting
    // either directly changes nothing on screen until a show operation runs.
    platform::ViewController* currentViewController() const { return m_current; }
    void setCurrentViewController(platform::ViewController* screen) { m_current = screen; }
    QList<platform::ViewController*> viewControllerStack() const;
    void setViewControllerStack(const QList<platform::ViewController*>& stack);

    // Appends the screen (also one already in the stack) and fades it in over the current one.
    void pushViewController(platform::ViewController* screen);
    // Back to the screen below the top; nothing with fewer than two screens.
    void popCurrentViewController();
    // Back to the bottom screen, the only one kept; nothing with fewer than two screens.
    void popToRootViewController();
    // The screen becomes the whole stack and fades in; once the fade has ended it is the pane's
    // only child and the completion runs.
    void presentToView(platform::ViewController* screen, std::function<void()> completion = {});
    // The same, on the ways back to an earlier screen.
    void dismissToView(platform::ViewController* screen, std::function<void()> completion = {});

protected:
    // The screens keep filling the pane when the pane is resized.
    void viewWillLayoutSubviews() override;

private:
    // Makes the screen a child, sized to the pane, on top and fading in; `faded` runs at the end.
    void show(platform::ViewController* screen, std::function<void()> faded);
    // Children that the stack no longer holds leave the pane; `keep` never does.
    void releaseChildrenOutsideStack(platform::ViewController* keep);

    QPointer<platform::ViewController> m_current;
    QList<QPointer<platform::ViewController>> m_stack;
};
