#pragma once

#include "platform/ui/CoachMarksController.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Button;
class Label;
} // namespace platform

// An opaque black panel with a title, a description and a dismiss button, 34 points from both sides, 26, 12, 20
// and 12 points apart from top to bottom. A tap on the button moves the tour on only when the creator makes it the
// nextControl.
class HintTitleDescriptionButtonView : public platform::View, public platform::CoachMarkBodyViewKeepingDelegate
{
    Q_OBJECT

public:
    static constexpr double sideInset = 34;
    static constexpr double topInset = 26;
    static constexpr double titleToDescription = 12;
    static constexpr double descriptionToButton = 20;
    static constexpr double bottomInset = 12;

    explicit HintTitleDescriptionButtonView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* descriptionLabel() const { return m_descriptionLabel; }
    platform::Button* cancelButton() const { return m_cancelButton; }
    QString cancelButtonTitle() const { return m_cancelButtonTitle; }
    // Restyles the button's title at once.
    void setCancelButtonTitle(const QString& title);

    platform::View* bodyView() override { return this; }
    platform::Control* nextControl() const override { return m_nextControl.data(); }
    void setNextControl(platform::Control* control) { m_nextControl = control; }

    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void layoutSubviews() override;

private:
    void setupInnerViewHierarchy();
    void applyCancelButtonTitle();
    // The heights of title, description and button at `width`.
    struct Heights
    {
        double title = 0, description = 0, button = 0;
    };
    Heights heightsFor(double width) const;

    QPointer<platform::Control> m_nextControl;
    platform::Label* m_titleLabel = nullptr;
    platform::Label* m_descriptionLabel = nullptr;
    platform::Button* m_cancelButton = nullptr;
    QString m_cancelButtonTitle = QStringLiteral("OK, got it.");
};
