/*
 * A tappable text box for hints, made of one label inset on all sides. The constructor styles and
 * adds the label; sizeThatFits() and layoutSubviews() use the same inset, so the measured height
 * matches the space the label later gets.
 */
#include "Veltmoor/App/HintTextView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/ui/Label.h"

HintTextView::HintTextView(const QRectF& frame, QWidget* parent)
    : platform::Control(parent)
    , m_titleLabel(new platform::Label)
{
    setObjectName(QStringLiteral("HintTextView"));
    setFrame(frame);
    setupInnerViewHierarchy();
}

void HintTextView::setupInnerViewHierarchy()
{
    setAlpha(UIConstants::CoachMarkAlpha);
    setBackgroundColor(Qt::black);
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setTextAlignment(platform::TextAlignment::Center);
    // Without the face the label keeps its default font.
    if (const auto font = UIFont::named(Constants::Fonts::GloberKernedBook, 12))
        m_titleLabel->setFont(*font);
    m_titleLabel->setNumberOfLines(0);
    // A tap on the text is a tap on the body.
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);
}

QSizeF HintTextView::sizeThatFits(const QSizeF& size) const
{
    // Without an offered width the current frame's width is measured instead.
    const double width = size.width() > 0 ? size.width() : frame().width();
    double text = 0;
    // Empty text adds no height, leaving just the two insets; the floor of 1 keeps the label's
    // width positive in a very narrow box.
    if (!m_titleLabel->text().isEmpty())
        text = m_titleLabel->sizeThatFits(QSizeF(std::max(1.0, width - 2 * inset), 0)).height();
    return QSizeF(width, text + 2 * inset);
}

void HintTextView::layoutSubviews()
{
    platform::Control::layoutSubviews();
    const QRectF b = bounds();
    // Bounds smaller than the two insets give the label a zero size, not a negative one.
    m_titleLabel->setFrame(QRectF(inset, inset, std::max(0.0, b.width() - 2 * inset), std::max(0.0, b.height() - 2 * inset)));
}
