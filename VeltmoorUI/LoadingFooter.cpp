/*
 * Creates a spinner and a text label in the constructor and sets their frames by hand on each
 * layout pass. The pass places the spinner first, using the superview's width and this view's own
 * height, and then the label from the spinner's finished frame, so that order has to stay.
 */
#include "VeltmoorUI/LoadingFooter.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/Localization.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kIndicatorLeftOfMiddle = 40;
constexpr double kLabelGap = 8;

} // namespace

LoadingFooter::LoadingFooter(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    activityIndicator = new platform::ActivityIndicator(platform::ActivityIndicator::Style::medium);
    activityIndicator->setColor(UIColor::gray(128));
    label = new platform::Label;
    label->setFont(UIFont::lightFont(14));
    label->setText(platform::localized(QStringLiteral("LOADING"), QStringLiteral("LOADING")));
    addSubview(activityIndicator);
    addSubview(label);
}

void LoadingFooter::layoutSubviews()
{
    platform::View::layoutSubviews();
    activityIndicator->startAnimating();
    const QSizeF spinner = activityIndicator->intrinsicContentSize();
    const double middleY = bounds().height() / 2;
    // Centred on the list rather than on the footer, so the pair stays put whatever the footer's width.
    double spinnerCenterX = activityIndicator->center().x();
    // Without a superview the spinner keeps the horizontal centre it already has. With a superview
    // 375 points wide the middle is 187.5, converted into this view's coordinates before 40 is
    // taken off: 147.5 when both share a left edge.
    if (const platform::View* parentView = superview()) {
        const QPointF parentMiddle(parentView->bounds().width() / 2, 0);
        spinnerCenterX = convertPointFrom(parentMiddle, parentView).x() - kIndicatorLeftOfMiddle;
    }
    activityIndicator->setFrame(QRectF(
        spinnerCenterX - spinner.width() / 2, middleY - spinner.height() / 2, spinner.width(), spinner.height()));
    const QSizeF text = label->intrinsicContentSize();
    label->setFrame(QRectF(activityIndicator->frame().right() + kLabelGap, middleY - text.height() / 2, text.width(),
        text.height()));
}
