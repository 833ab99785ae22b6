#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace platform {
class Label;
}

// A screen that shows only its title, for the account panel's entries without content of their own.
// Callers set the title before the view loads.
class PlaceholderViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit PlaceholderViewController(QObject* parent = nullptr);

    platform::Label* label() const { return m_label; }
    // Portrait on a phone; landscape left and right on a tablet.
    int supportedOrientations() const override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<platform::Label> m_label;
};
