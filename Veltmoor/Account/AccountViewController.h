#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class iPhoneRootViewController;
namespace platform {
class Button;
class NavigationController;
class Label;
} // namespace platform

// The account panel, first screen of the accounts window. For now it shows who is signed in and a
// close button, the way to the user's tags and the quick compare; settings and the rest of the panel come later.
class AccountViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit AccountViewController(QObject* parent = nullptr);

    QPointer<iPhoneRootViewController> rootViewController;
    // Closes the panel through the phone root.
    void close();
    QString userText() const;
    // The user's tags: over the panel with a fade on the phone, in the shell's panes on the tablet.
    void shouldPresentTagsView(QObject* sender = nullptr);
    // The panel's "MY TAGS" row.
    platform::Button* tagsActionView() const { return m_tagsActionView; }
    // The quick compare over the panel, with a fade and no slide; on the phone and the tablet
    // alike, this row is where the compare list is opened.
    void shouldPresentCompareView(QObject* sender = nullptr);
    // The panel's "QUICK COMPARE" row.
    platform::Button* compareActionView() const { return m_compareActionView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void presentWithFade(platform::NavigationController* navigation);

    platform::Label* m_user = nullptr;
    platform::Button* m_close = nullptr;
    platform::Button* m_tagsActionView = nullptr;
    platform::Button* m_compareActionView = nullptr;
};
