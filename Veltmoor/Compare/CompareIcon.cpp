/*
 * Shows a sliding tooltip label while the icon is pressed. Presses and releases enter through
 * event(), which calls pop() at once and unPop() after a delay; both animate the label between a
 * zero-width frame and a text-wide one. The frames are computed in the icon's coordinates and pass
 * through labelFrame() before use, because the label normally belongs to the superview. The label
 * is held by a QPointer, since that superview may delete it first.
 */
#include "Veltmoor/Compare/CompareIcon.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTimer>

#include <limits>

CompareIcon::CompareIcon(QWidget* parent)
    : platform::ImageView(parent)
    , popLabel(new platform::Label(this))
{
    popLabel->setFrame(QRectF());
    setupViews();
}

CompareIcon::~CompareIcon()
{
    // The label lives in the superview: it goes with the icon.
    if (popLabel && popLabel->parentWidget() != this)
        delete popLabel.data();
}

// Runs again at each pop because the icon may have been given a parent, or a new one, since
// construction. Qt hides a widget when its parent changes, hence the show().
void CompareIcon::attachLabel()
{
    QWidget* home = parentWidget() ? parentWidget() : this;
    if (popLabel->parentWidget() != home) {
        popLabel->setParent(home);
        popLabel->show();
    }
    if (home != this)
        popLabel->raise();
}

// For a 24 by 24 icon at (100, 50), the hidden frame (24, -3, 0, 30) becomes (124, 47, 0, 30) in
// the superview.
QRectF CompareIcon::labelFrame(const QRectF& inIcon) const
{
    return popLabel && popLabel->parentWidget() != this ? inIcon.translated(frame().topLeft()) : inIcon;
}

std::optional<QFont> CompareIcon::popFont() const
{
    // Without the font family installed, the label keeps the font it has.
    if (!QFontDatabase::families().contains(Constants::Fonts::GloberKernedRegular))
        return std::nullopt;
    QFont font(Constants::Fonts::GloberKernedRegular);
    font.setPixelSize(14);
    return font;
}

// The constructor's call runs while the tooltip is still empty, so a tooltip set afterwards needs
// another call to reach the label.
void CompareIcon::setupViews()
{
    if (!popLabel)
        return;
    if (const std::optional<QFont> font = popFont())
        popLabel->setFont(*font);
    popLabel->setText(tooltip);
    popLabel->setBackgroundColor(Constants::Colors::labelGrayColor());
    popLabel->setTextColor(Constants::Colors::whiteColor());
    popLabel->setTextAlignment(platform::TextAlignment::Center);
    setUserInteractionEnabled(true);
    attachLabel();
}

// Both frames are in the icon's own coordinates (its bounds), where the label lives, so the label
// comes out of the icon's right edge wherever the icon sits in its superview.
QRectF CompareIcon::determineUnpopFrame() const
{
    const QRectF box = bounds();
    return QRectF(box.right(), box.center().y() - popHeight / 2, 0, popHeight);
}

QRectF CompareIcon::determinePopFrame() const
{
    QRectF frame = determineUnpopFrame();
    if (popLabel && !popLabel->text().isEmpty()) {
        const QFontMetricsF metrics(popLabel->font());
        // The measuring rectangle is wide enough not to limit the text. A text 62 wide gives a
        // label of 72 with the default margin.
        const QRectF measured = metrics.boundingRect(QRectF(0, 0, std::numeric_limits<int>::max() / 2, popHeight),
            Qt::AlignLeft | Qt::AlignTop, popLabel->text());
        frame.setWidth(measured.width() + popMargin);
    } else {
        frame.setWidth(popMargin);
    }
    return frame;
}

void CompareIcon::pop()
{
    if (!popLabel)
        return;
    attachLabel();
    // Later pops start from wherever the label stands, so pressing again while it is out does not
    // snap it shut first.
    if (!frameIsSet) {
        popLabel->setFrame(labelFrame(determineUnpopFrame()));
        frameIsSet = true;
    }
    QPointer<platform::Label> label(popLabel);
    const QRectF target = labelFrame(determinePopFrame());
    platform::animate(slideSeconds, 0, platform::AnimationOptions(), [label, target] {
        if (label)
            label->setFrame(target);
    });
}

void CompareIcon::unPop(bool)
{
    if (!popLabel)
        return;
    platform::AnimationOptions options;
    // The lift may come before the slide out has finished; the way back then starts from the width
    // reached so far.
    options.beginFromCurrentState = true;
    QPointer<platform::Label> label(popLabel);
    const QRectF target = labelFrame(determineUnpopFrame());
    platform::animate(slideSeconds, 0, options, [label, target] {
        if (label)
            label->setFrame(target);
    });
}

void CompareIcon::touchesBegan()
{
    pop();
}

void CompareIcon::touchesEnded()
{
    scheduleUnPop();
}

void CompareIcon::touchesCancelled()
{
    // A touch taken away (by a scroll, an alert) must not leave the label out.
    scheduleUnPop();
}

void CompareIcon::scheduleUnPop()
{
    QPointer<CompareIcon> self(this);
    // With the icon as the timer's context, Qt drops the call if the icon is destroyed during the
    // delay.
    QTimer::singleShot(unPopDelayMs, this, [self] {
        if (self)
            self->unPop();
    });
}

bool CompareIcon::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // The base class goes first because it may ignore the event. Accepting the press
        // afterwards makes Qt deliver the matching release here, which is what brings the label
        // back in.
        platform::ImageView::event(event);
        touchesBegan();
        event->accept();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        platform::ImageView::event(event);
        touchesEnded();
        event->accept();
        return true;
    case QEvent::TouchCancel:
    case QEvent::UngrabMouse:
        platform::ImageView::event(event);
        touchesCancelled();
        return true;
    default:
        return platform::ImageView::event(event);
    }
}
