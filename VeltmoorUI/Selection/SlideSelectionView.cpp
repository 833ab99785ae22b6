#include "VeltmoorUI/Selection/SlideSelectionView.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kSlideDuration = 0.2;

} // namespace

SlideSelectionView::SlideSelectionView(QWidget* parent)
    : BaseView(parent)
{
}

SlideSelectionView::SlideSelectionView(const QRectF& frame, QWidget* parent)
    : BaseView(frame, parent)
{
}

platform::Button* SlideSelectionView::slideButton()
{
    if (!m_slideButton) {
        m_slideButton = new platform::Button(platform::Button::Type::custom);
        m_slideButton->setFrame(bounds());
        addSubview(m_slideButton);
        // One drag recognizer for the life of the view: the cells that embed a selector build it
        // again at every fill, and each extra recognizer would move the slide button once more.
        m_pan = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
            handlePanGesture(static_cast<platform::PanGestureRecognizer*>(&recognizer));
        });
        m_slideButton->addGestureRecognizer(m_pan);
    }
    return m_slideButton;
}

QSizeF SlideSelectionView::slotSize() const
{
    if (numberOfSelections == 0)
        return bounds().size();
    return QSizeF(bounds().width() / numberOfSelections, bounds().height() - 2);
}

double SlideSelectionView::slotCenterX(int index) const
{
    const double w = slotSize().width();
    double x = w * index + w / 2;
    const int last = int(numberOfSelections) - 1;
    if (index == 0)
        x += 1;
    else if (index == last)
        x -= 1;
    return x;
}

QString SlideSelectionView::prefix()
{
    return accessibilityPrefix();
}

void SlideSelectionView::setupSubview(const QStringList& selections)
{
    UIViewExtension::setRoundBorder(this, 1, UIColor::lightGray230());
    QList<platform::View*> old(buttons.cbegin(), buttons.cend());
    UIViewArray::removeFromSuperview(old);
    buttons.clear();
    numberOfSelections = double(selections.size());
    const QSizeF size = slotSize();
    for (int i = 0; i < selections.size(); ++i) {
        auto* button = new platform::Button(platform::Button::Type::custom);
        button->setFrame(QRectF(QPointF(0, 0), size));
        button->setTag(i);
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { selectionButtonTouched(static_cast<platform::Button*>(sender)); },
            this);
        addSubview(button);
        button->setCenter(QPointF(slotCenterX(i), frame().height() / 2));
        button->setTitle(selections.at(i));
        buttons << button;
    }
    labelButtons();
    platform::Button* slide = slideButton();
    UIViewExtension::setRoundBorder(slide, 1, UIColor::tradewindLight());
    slide->setTitleColor(UIColor::tradewindLight());
    resetButtons();
    setNeedsLayout();
}

void SlideSelectionView::labelButtons()
{
    const QString start = prefix();
    for (platform::Button* button : std::as_const(buttons)) {
        if (!button->title(platform::ControlState::normal).isEmpty())
            button->setAccessibilityIdentifier(start + QStringLiteral(" Option: ") + button->title(platform::ControlState::normal));
    }
}

void SlideSelectionView::resetButtons()
{
    const QSizeF size = slotSize();
    for (platform::Button* button : std::as_const(buttons)) {
        button->setFrame(QRectF(button->frame().topLeft(), size));
        button->setCenter(QPointF(slotCenterX(button->tag()), frame().height() / 2));
        button->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::center);
        button->setTitleFont(UIFont::semiBoldFont(13));
        button->setTitleColor(UIColor::gray96());
    }
}

void SlideSelectionView::layoutSubviews()
{
    BaseView::layoutSubviews();
    platform::Button* slide = slideButton();
    const QSizeF size = slotSize();
    slide->setFrame(QRectF(slide->frame().topLeft(), size));
    slide->setCenter(QPointF(slotCenterX(selectedIndex), frame().height() / 2));
    UIViewExtension::setRoundBorder(slide, 1, UIColor::tradewindLight());
    slide->setTitleColor(UIColor::tradewindLight());
    for (platform::Button* button : std::as_const(buttons)) {
        button->setFrame(QRectF(button->frame().topLeft(), size));
        button->setCenter(QPointF(slotCenterX(button->tag()), frame().height() / 2));
    }
    bringSubviewToFront(slide);
}

void SlideSelectionView::setCurrentSelection(int index)
{
    if (index < 0 || index >= buttons.size())
        return;
    setSelectedButton(buttons.at(index));
}

void SlideSelectionView::setSelectedButton(platform::Button* button)
{
    if (!button)
        return;
    selectedIndex = button->tag();
    resetButtons();
    button->setTitleColor(UIColor::tradewindLight());
    labelButtons();
    button->setAccessibilityIdentifier(prefix() + QStringLiteral(" Option Selected: ") + button->title(platform::ControlState::normal));
    platform::Button* slide = slideButton();
    const double x = slotCenterX(selectedIndex);
    platform::animate(kSlideDuration, [slide, x] { slide->setCenter(QPointF(x, slide->center().y())); });
}

void SlideSelectionView::selectionButtonTouched(platform::Button* button)
{
    if (delegate)
        delegate->slideSelectionView(this, button->tag());
    setSelectedButton(button);
}

void SlideSelectionView::handlePanGesture(platform::PanGestureRecognizer* recognizer)
{
    const QPointF translation = recognizer->translation(this);
    recognizer->setTranslation(QPointF(0, 0), this);
    // Without options there is nothing to choose: a drag selects nothing and tells nobody.
    if (buttons.isEmpty())
        return;
    platform::Button* slide = slideButton();
    const double x = slide->center().x() + translation.x();
    const double half = slide->frame().width() / 2;
    if (x - half < 0 || x + half > bounds().width())
        return;
    using State = platform::GestureRecognizer::State;
    switch (recognizer->state()) {
    case State::changed:
        slide->setCenter(QPointF(x, slide->center().y()));
        break;
    case State::ended: {
        const int index = std::clamp(int(x / slide->frame().width()), 0, int(buttons.size()) - 1);
        if (delegate)
            delegate->slideSelectionView(this, index);
        setSelectedButton(buttons.at(index));
        break;
    }
    default:
        break;
    }
}
