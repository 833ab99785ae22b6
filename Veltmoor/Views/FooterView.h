#pragma once

#include "platform/ui/View.h"

namespace platform {
class Button;
} // namespace platform

// A bar of two equal buttons: "SAVE" on the left half, "APPLY" on the right. The owner attaches
// its own actions and calls setFooterViewConstraints() once after creating it. Built in code only.
class FooterView : public platform::View
{
    Q_OBJECT

public:
    explicit FooterView(const QRectF& frame, QWidget* parent = nullptr);

    platform::Button* applyButton() const { return m_applyButton; }
    platform::Button* saveButton() const { return m_saveButton; }

    // Places the two buttons side by side; further calls change nothing.
    void setFooterViewConstraints();

private:
    platform::Button* m_applyButton;
    platform::Button* m_saveButton;
    bool m_constrained = false;
};
