/*
 * Fills the wide content with a single label, styled in the constructor and framed at layout.
 */
#include "Veltmoor/ZarHUD/ZarHUDTextView.h"

#include "platform/ui/Appearance.h"

using namespace platform;

ZarHUDTextView::ZarHUDTextView(const QString& text, QWidget* parent)
    : ZarHUDWideBaseView(parent)
{
    m_titleLabel = new Label;
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setFont(Appearance::systemFont(17, QFont::Bold));
    m_titleLabel->setTextColor(QColor::fromRgbF(0, 0, 0, 0.85));
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    // Shrinking stops at half size, 8.5 from 17.
    m_titleLabel->setMinimumScaleFactor(0.5);
    m_titleLabel->setNumberOfLines(3);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_titleLabel->setText(text);
    addSubview(m_titleLabel);
}

void ZarHUDTextView::layoutSubviews()
{
    // At the default 265 by 90 this leaves the label 245 by 70.
    m_titleLabel->setFrame(bounds().adjusted(10, 10, -10, -10));
}
