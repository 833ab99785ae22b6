/*
 * Builds a tour panel whose title, wrapping description and button are stacked from top to bottom
 * and measured at the panel's current width. Construction styles the children and applies the
 * default button title, so the panel is ready before a creator fills in its labels. heightsFor()
 * does the measuring for both sizeThatFits() and layoutSubviews(), so the size asked for and the
 * frames given out agree as long as the width is the same.
 */
#include "Veltmoor/App/HintTitleDescriptionButtonView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/core/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

void styleLabel(platform::Label* label, double size)
{
    label->setTextColor(Qt::white);
    label->setTextAlignment(platform::TextAlignment::Center);
    if (const auto font = UIFont::named(Constants::Fonts::GloberKernedSemiBold, size))
        label->setFont(*font);
    // Zero lifts the line limit, so a long text wraps and makes the panel taller.
    label->setNumberOfLines(0);
}

double textHeight(const platform::Label* label, double width)
{
    // An empty label takes no height, but the gaps around it stay: with both texts and the button
    // title empty the panel is still 26 + 12 + 20 + 12 = 70 points high.
    if (label->text().isEmpty())
        return 0;
    return label->sizeThatFits(QSizeF(std::max(1.0, width), 0)).height();
}

} // namespace

HintTitleDescriptionButtonView::HintTitleDescriptionButtonView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
    , m_titleLabel(new platform::Label)
    , m_descriptionLabel(new platform::Label)
    , m_cancelButton(new platform::Button(platform::Button::Type::custom))
{
    setObjectName(QStringLiteral("HintTitleDescriptionButtonView"));
    setupInnerViewHierarchy();
    applyCancelButtonTitle();
}

void HintTitleDescriptionButtonView::setupInnerViewHierarchy()
{
    setBackgroundColor(Qt::black);
    styleLabel(m_titleLabel, 18);
    addSubview(m_titleLabel);
    styleLabel(m_descriptionLabel, 14);
    addSubview(m_descriptionLabel);
    addSubview(m_cancelButton);
}

void HintTitleDescriptionButtonView::setCancelButtonTitle(const QString& title)
{
    m_cancelButtonTitle = title;
    applyCancelButtonTitle();
}

void HintTitleDescriptionButtonView::applyCancelButtonTitle()
{
    platform::TextAttributes attributes;
    attributes.kern = 1.2;
    attributes.foregroundColor = QColor(Qt::white);
    // Without the face the platform's default font applies.
    attributes.font = UIFont::named(Constants::Fonts::GloberKernedSemiBold, 14);
    m_cancelButton->setAttributedTitle(platform::AttributedString(m_cancelButtonTitle, attributes));
    m_cancelButton->setTitle(m_cancelButtonTitle);
    // A new title can change the button's height, or take it to zero when empty, so the frames
    // must be worked out again.
    setNeedsLayout();
}

HintTitleDescriptionButtonView::Heights HintTitleDescriptionButtonView::heightsFor(double width) const
{
    const double inner = std::max(0.0, width - 2 * sideInset);
    Heights heights;
    heights.title = textHeight(m_titleLabel, inner);
    heights.description = textHeight(m_descriptionLabel, inner);
    heights.button = m_cancelButtonTitle.isEmpty() ? 0 : std::max(0.0, m_cancelButton->intrinsicContentSize().height());
    return heights;
}

QSizeF HintTitleDescriptionButtonView::sizeThatFits(const QSizeF& size) const
{
    // Without a proposed width the panel measures at the one it has. The proposed height is
    // ignored.
    const double width = size.width() > 0 ? size.width() : frame().width();
    const Heights h = heightsFor(width);
    return QSizeF(width, topInset + h.title + titleToDescription + h.description + descriptionToButton + h.button
            + bottomInset);
}

void HintTitleDescriptionButtonView::layoutSubviews()
{
    platform::View::layoutSubviews();
    const double width = bounds().width();
    const double inner = std::max(0.0, width - 2 * sideInset);
    const Heights h = heightsFor(width);
    // With heights of 20, 30 and 17 the title starts at 26, the description at 58 and the button
    // at 108. The button ends at 125, and the bottom inset makes the 137 that sizeThatFits()
    // gives.
    double y = topInset;
    m_titleLabel->setFrame(QRectF(sideInset, y, inner, h.title));
    y += h.title + titleToDescription;
    m_descriptionLabel->setFrame(QRectF(sideInset, y, inner, h.description));
    y += h.description + descriptionToButton;
    m_cancelButton->setFrame(QRectF(sideInset, y, inner, h.button));
}
