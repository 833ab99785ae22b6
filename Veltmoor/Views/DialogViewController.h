#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>

// A two-button dialog over the whole screen: "not now" and "show me". Whoever shows it adds its view over the
// current screen and keeps the controller; either button takes the view away and then reports the choice.
class DialogViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit DialogViewController(QObject* parent = nullptr);
    ~DialogViewController() override;

    // Receives false from "not now", true from "show me".
    std::function<void(bool)> callback;

    platform::View* mainView() const { return m_mainView; }
    platform::Button* noButton() const { return m_noButton; }
    platform::Button* yesButton() const { return m_yesButton; }

    void handleNotNow();
    void handleShowMe();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void finish(bool showMe);

    QPointer<platform::View> m_mainView;
    QPointer<platform::Button> m_noButton;
    QPointer<platform::Button> m_yesButton;
};
