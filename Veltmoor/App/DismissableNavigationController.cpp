#include "Veltmoor/App/DismissableNavigationController.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

DismissableNavigationController::DismissableNavigationController(platform::ViewController* root, QObject* parent)
    : platform::NavigationController(root, parent)
{
}

DismissableNavigationController::~DismissableNavigationController()
{
    if (platform::Window* window = recognizerWindow(); window && m_tapOutsideRecognizer)
        window->removeGestureRecognizer(m_tapOutsideRecognizer);
    delete m_tapOutsideRecognizer.data();
}

platform::Window* DismissableNavigationController::recognizerWindow() const
{
    // None once the window's own part has gone (its widget's teardown deleting this controller with the
    // window's other children): its recognisers go with it.
    return qobject_cast<platform::Window*>(m_recognizerWindow.data());
}

platform::TapGestureRecognizer* DismissableNavigationController::tapOutsideRecognizer() const
{
    return m_tapOutsideRecognizer.data();
}

void DismissableNavigationController::viewDidAppear(bool animated)
{
    platform::NavigationController::viewDidAppear(animated);
    if (m_tapOutsideRecognizer)
        return;
    auto* recognizer
        = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& tap) { handleTapBehind(tap); });
    recognizer->setNumberOfTapsRequired(1);
    recognizer->setCancelsTouchesInView(false);
    recognizer->setDelegate(this);
    m_tapOutsideRecognizer = recognizer;
    // Without a window the recogniser waits unattached until the next disappearance drops it.
    if (platform::Window* window = viewWindow()) {
        window->addGestureRecognizer(recognizer);
        m_recognizerWindow = window;
    }
}

void DismissableNavigationController::viewWillDisappear(bool animated)
{
    platform::NavigationController::viewWillDisappear(animated);
    if (platform::Window* window = recognizerWindow(); window && m_tapOutsideRecognizer)
        window->removeGestureRecognizer(m_tapOutsideRecognizer);
    delete m_tapOutsideRecognizer.data();
    m_tapOutsideRecognizer = nullptr;
    m_recognizerWindow = nullptr;
}

void DismissableNavigationController::handleTapBehind(platform::GestureRecognizer& recognizer)
{
    // Heard and deliberately left alone (see the class comment).
    Q_UNUSED(recognizer);
}

void DismissableNavigationController::close()
{
    if (platform::ViewController* presenter = presentingViewController())
        presenter->dismiss(true);
}
