/*
 * Shows a step's state by recolouring the badge, resizing the view and fading the title. The width
 * is kept in the view's own frame: setWidth writes it and intrinsicContentSize reports it to the
 * surrounding layout. The editing width is measured from the title text when the state is set, so
 * the title has to be set first; a title changed later gets its width at the next editing call.
 */
#include "VeltmoorUI/ProgressStepView.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

#include <QFontMetricsF>

#include <cmath>

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

void ProgressStepView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("ProgressStepView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        auto* badge = new platform::Label;
        badge->setFont(UIFont::semiBoldFont(11));
        badge->setTextAlignment(platform::TextAlignment::Center);
        // The frame is given outright because setUp halves its height for the corner radius
        // without waiting for a layout pass: 20 / 2 = 10, which makes the badge a circle.
        badge->setFrame(QRectF(0, 0, defaultHeight, defaultHeight));
        auto* title = new platform::Label;
        title->setFont(UIFont::semiBoldFont(13));
        content->addSubview(badge);
        content->addSubview(title);
        anchors::pinEdge(badge, Attribute::left, content);
        anchors::pinEdge(badge, Attribute::centerY, content);
        anchors::setSize(badge, QSizeF(defaultHeight, defaultHeight));
        // The offset of 30 is the badge's 20 points plus a gap of 10.
        anchors::pinEdge(title, Attribute::left, content, titleLabelLeftOffset);
        anchors::pinEdge(title, Attribute::top, content);
        anchors::pinEdge(title, Attribute::bottom, content);
        anchors::pinEdge(title, Attribute::right, content);
        if (auto* step = qobject_cast<ProgressStepView*>(owner)) {
            step->stateLabel = badge;
            step->titleLabel = title;
        }
        return content;
    });
}

ProgressStepView::ProgressStepView(QWidget* parent)
    : platform::View(parent)
{
    setUp();
}

ProgressStepView::ProgressStepView(const QString& title, int index, QWidget* parent)
    : ProgressStepView(parent)
{
    // The delegated constructor has already loaded the nib, so both labels exist here.
    stateLabel->setText(QString::number(index));
    titleLabel->setText(title);
}

void ProgressStepView::setUp()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this);
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), QSizeF(f.width(), defaultHeight)));
    stateLabel->setTextColor(UIColor::grayImage());
    stateLabel->setBorderColor(UIColor::rgb(227, 230, 237, 1));
    stateLabel->setBorderWidth(1);
    stateLabel->setCornerRadius(stateLabel->frame().height() / 2);
    stateLabel->setClipsToBounds(true);
    titleLabel->setAlpha(0);
}

void ProgressStepView::set(State state)
{
    titleLabel->setTextColor(UIColor::tradewindLight());
    // A step can leave the finished state, so the badge's fill is reset to white before the
    // switch, and only the finished case fills it again.
    stateLabel->setBackgroundColor(Qt::white);
    titleLabel->setBackgroundColor(Qt::white);
    bool show = false;
    switch (state) {
    case State::finished:
        stateLabel->setTextColor(Qt::white);
        stateLabel->setBackgroundColor(UIColor::tradewindLight());
        stateLabel->setBorderColor(UIColor::tradewindLight());
        setWidth(stateLabelWidth);
        break;
    case State::editing:
        stateLabel->setTextColor(UIColor::tradewindLight());
        stateLabel->setBorderColor(UIColor::tradewindLight());
        // A title 61.3 points wide needs 61.3 + 30 = 91.3, which setWidth rounds up to 92.
        setWidth(viewWidth(titleLabel->text()));
        show = true;
        break;
    case State::waiting:
        stateLabel->setTextColor(UIColor::grayImage());
        stateLabel->setBorderColor(UIColor::grayImage());
        setWidth(stateLabelWidth);
        break;
    default:
        // Any other state changes only the border. The badge's text colour and the width stay as
        // the previous state left them, while the title still fades out.
        stateLabel->setBorderColor(UIColor::tradewindLight());
        break;
    }
    showTitleLabel(show);
}

void ProgressStepView::set(const QString& title)
{
    titleLabel->setText(title);
}

void ProgressStepView::showTitleLabel(bool show)
{
    platform::animate(0.3, [this, show] { titleLabel->setAlpha(show ? 1 : 0); });
}

double ProgressStepView::viewWidth(const QString& title)
{
    // The font has to match the one registerNib gives the title label, or the measured width would
    // not fit the text drawn.
    return QFontMetricsF(UIFont::semiBoldFont(13)).horizontalAdvance(title) + titleLabelLeftOffset;
}

double ProgressStepView::viewWidth(const QString& title, double maxWidth)
{
    // `maxWidth` applies to the text alone and the 30 points are added afterwards, so the result
    // can exceed it: text measured at 95 with a limit of 100 gives 125.
    return CGSize::estimateSize(title, UIFont::semiBoldFont(13), QSizeF(maxWidth, defaultHeight)).width()
        + titleLabelLeftOffset;
}

QSizeF ProgressStepView::intrinsicContentSize() const
{
    return QSizeF(frame().width(), defaultHeight);
}

void ProgressStepView::setWidth(double width)
{
    // Frames fall on whole points: round up, so the title is never cut short by a fraction.
    const QRectF f = frame();
    setFrame(QRectF(f.topLeft(), QSizeF(std::ceil(width), f.height())));
    // intrinsicContentSize reads the frame, so the layout is told of the change only after the new
    // frame is set.
    invalidateIntrinsicContentSize();
}
