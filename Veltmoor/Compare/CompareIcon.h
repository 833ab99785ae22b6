#pragma once

#include "platform/ui/ImageView.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class Label;
}

// An icon that explains itself while it is pressed: a gray label with its tooltip slides out of
// the icon's right edge, and half a second after the finger lifts (or the touch is cancelled) it
// slides back in. A widget draws nothing outside its parent, so the label lives beside the icon in
// the icon's superview (above it), placed by frames worked out in the icon's own coordinates.
class CompareIcon : public platform::ImageView
{
    Q_OBJECT

public:
    explicit CompareIcon(QWidget* parent = nullptr);
    ~CompareIcon() override;

    QString tooltip;
    QPointer<platform::Label> popLabel;
    double popHeight = 30;
    double popMargin = 10;
    // Whether the label has had its first, hidden frame (named so as not to hide View::setFrame).
    bool frameIsSet = false;
    std::optional<QFont> popFont() const;

    // Puts the tooltip into the label and attaches it; safe to call again (one label).
    void setupViews();
    void pop();
    void unPop(bool animated = true);

    // The press, as the display delivers it.
    void touchesBegan();
    void touchesEnded();
    void touchesCancelled();

    // Seconds between the lift and the slide back, and of each slide.
    static constexpr int unPopDelayMs = 500;
    static constexpr double slideSeconds = 0.2;

    // The label's frame, hidden and popped, in the icon's own coordinates (its bounds).
    QRectF determineUnpopFrame() const;
    QRectF determinePopFrame() const;

protected:
    bool event(QEvent* event) override;

private:
    void scheduleUnPop();
    // The label beside the icon, in the icon's superview; `inIcon` in the icon's coordinates.
    void attachLabel();
    QRectF labelFrame(const QRectF& inIcon) const;
};
