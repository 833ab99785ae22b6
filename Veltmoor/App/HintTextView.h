#pragma once

#include "platform/ui/CoachMarksController.h"
#include "platform/ui/Control.h"

#include <QPointer>

namespace platform {
class Label;
}

// A tour step's body: a black, slightly see-through box with one centred, wrapping white text 12 points inside
// each edge. The whole box is the control that moves the tour on; its height follows its text.
class HintTextView : public platform::Control, public platform::CoachMarkBodyViewKeepingDelegate
{
    Q_OBJECT

public:
    static constexpr double inset = 12;

    explicit HintTextView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    platform::Label* titleLabel() const { return m_titleLabel; }

    platform::View* bodyView() override { return this; }
    platform::Control* nextControl() const override { return const_cast<HintTextView*>(this); }

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void layoutSubviews() override;

private:
    void setupInnerViewHierarchy();

    platform::Label* m_titleLabel = nullptr;
};
