#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class iPhoneRootViewController;
namespace platform {
class Button;
class Label;
} // namespace platform

// The account panel, first screen of the accounts window. For now it shows who is signed in and a
// close button; settings and the rest of the panel come later.
class AccountViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit AccountViewController(QObject* parent = nullptr);

    QPointer<iPhoneRootViewController> rootViewController;
    // Closes the panel through the phone root.
    void close();
    QString userText() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    platform::Label* m_user = nullptr;
    platform::Button* m_close = nullptr;
};
