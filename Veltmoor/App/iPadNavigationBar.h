#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace platform {
class Label;
} // namespace platform

// The tablet shell's top bar, embedded by the container above its panes. For now it shows the
// title of the current navigation state; its buttons and saved-search bar come with the bar's
// state changes.
class iPadNavigationBar : public platform::ViewController
{
    Q_OBJECT
public:
    explicit iPadNavigationBar(QObject* parent = nullptr);

    platform::Label* titleLabel() const { return m_title; }
    // The bar's title; it also becomes the current state's title, so going back shows it again.
    void setTitleLabel(const QString& title);
    // The bar of the home state.
    void updateInterfaceForDefaultState();

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<platform::Label> m_title;
};
