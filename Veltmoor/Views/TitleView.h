#pragma once

#include "platform/ui/View.h"

namespace platform {
class Label;
} // namespace platform

// A two-line navigation title: a title with a small prompt line under it, both centred. Built in
// code only; the owner fills in texts and colours through the two labels.
class TitleView : public platform::View
{
    Q_OBJECT

public:
    explicit TitleView(const QRectF& frame, QWidget* parent = nullptr);

    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* promptLabel() const { return m_promptLabel; }

private:
    platform::Label* m_titleLabel;
    platform::Label* m_promptLabel;
};
