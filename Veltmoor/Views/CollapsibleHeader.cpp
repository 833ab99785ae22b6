#include "Veltmoor/Views/CollapsibleHeader.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <numbers>

using namespace platform;
using A = AnchorLayout::Attribute;

CollapsibleHeader::CollapsibleHeader(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
    , m_kernedLabel(new Label)
    , m_caretButton(new ImageView(UIImage::named(QStringLiteral("arrow_down")).value_or(QImage())))
{
    if (auto font = UIFont::named(Constants::Fonts::GloberKernedRegular, 15))
        m_kernedLabel->setFont(*font);
    m_kernedLabel->setAdjustsFontSizeToFitWidth(true);
    m_kernedLabel->setMinimumScaleFactor(0.5);
    m_caretButton->setContentMode(ContentMode::scaleAspectFit);
    // Not in the hierarchy until setupViews(); parented here so they are freed with the header.
    m_kernedLabel->setParent(this);
    m_kernedLabel->hide();
    m_caretButton->setParent(this);
    m_caretButton->hide();
}

void CollapsibleHeader::setTitle(const QString& title)
{
    m_title = title;
    m_kernedLabel->setText(title.toUpper());
}

View* CollapsibleHeader::lineView()
{
    auto* line = new View;
    line->setBackgroundColor(QColor::fromRgbF(192 / 255.0, 192 / 255.0, 192 / 255.0, 1));
    addSubview(line);
    return line;
}

View* CollapsibleHeader::maskView()
{
    auto* mask = new View;
    mask->setBackgroundColor(Qt::white);
    addSubview(mask);
    return mask;
}

void CollapsibleHeader::setupViews(bool hideTopLine)
{
    // The owner calls it once; a second call would stack a second set of lines and recognisers.
    if (m_setUp)
        return;
    m_setUp = true;
    setBackgroundColor(Qt::white);
    m_kernedLabel->setText(m_title.toUpper());
    addSubview(m_kernedLabel);
    m_kernedLabel->setHidden(false);
    AnchorLayout::pinEdge(m_kernedLabel, A::centerX, this);
    AnchorLayout::pinEdge(m_kernedLabel, A::centerY, this, 3);

    addSubview(m_caretButton);
    m_caretButton->setHidden(false);
    AnchorLayout::pinEdge(m_caretButton, A::centerY, this);
    AnchorLayout::pin(m_caretButton, A::left, m_kernedLabel, A::right, 8);
    AnchorLayout::setSize(m_caretButton, QSizeF(12, 12));

    rotateCaret();

    View* mask = maskView();
    AnchorLayout::pinEdge(mask, A::left, this);
    AnchorLayout::pinEdge(mask, A::right, this);
    AnchorLayout::setSize(mask, A::height, 5);
    AnchorLayout::pinEdge(mask, A::bottom, this, 2);

    View* bottomLine = lineView();
    AnchorLayout::pinEdge(bottomLine, A::left, this);
    AnchorLayout::pinEdge(bottomLine, A::right, this);
    AnchorLayout::setSize(bottomLine, A::height, 0.5);
    AnchorLayout::pinEdge(bottomLine, A::bottom, this, 2);

    if (!hideTopLine) {
        View* topLine = lineView();
        topLine->setAccessibilityIdentifier(QStringLiteral("Collapsible Header: Top Line"));
        AnchorLayout::pinEdge(topLine, A::left, this);
        AnchorLayout::pinEdge(topLine, A::right, this);
        AnchorLayout::pinEdge(topLine, A::top, this);
        AnchorLayout::setSize(topLine, A::height, 0.5);
    }

    QPointer<CollapsibleHeader> self(this);
    addGestureRecognizer(new TapGestureRecognizer([self](GestureRecognizer&) {
        if (self)
            self->toggle();
    }));
}

void CollapsibleHeader::rotateCaret()
{
    ImageView* caret = m_caretButton;
    const bool up = buttonState == ButtonState::up;
    // The app's own constant, not the kit's settable speed of the same name.
    animate(UIConstants::panelRevealAnimationSpeed, [caret, up] {
        caret->setTransform(up ? QTransform(caret->transform()).rotateRadians(std::numbers::pi) : QTransform());
    });
}

void CollapsibleHeader::toggle()
{
    if (!delegate || delegate->isAnimating())
        return;
    const int index = section.value_or(-1);
    if (buttonState == ButtonState::down)
        delegate->unCollapse(index);
    else
        delegate->collapse(index);
    buttonState = buttonState.toggle();
    rotateCaret();
}
