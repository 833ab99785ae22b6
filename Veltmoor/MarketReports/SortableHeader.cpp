#include "Veltmoor/MarketReports/SortableHeader.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

using A = platform::AnchorLayout::Attribute;

SortableHeader::SortableHeader(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    titleLabel = new platform::Label(this);
    titleLabel->setFont(UIFont::named(Constants::Fonts::GloberKernedRegular, 13).value_or(titleLabel->font()));
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    titleLabel->setMinimumScaleFactor(0.5);
    titleLabel->setTextAlignment(platform::TextAlignment::Center);
    caretButton = new platform::ImageView(UIImage::named(QStringLiteral("arrow_down")).value_or(QImage()), this);
    caretButton->setContentMode(platform::ContentMode::scaleAspectFit);
    setupViews();
}

void SortableHeader::setTitle(const QString& title)
{
    m_title = title;
    titleLabel->setText(title.toUpper());
}

void SortableHeader::setupViews()
{
    if (m_setUp)
        return;
    m_setUp = true;
    titleLabel->setText(m_title.toUpper());
    platform::AnchorLayout::pinEdge(titleLabel, A::centerX, this);
    platform::AnchorLayout::pinEdge(titleLabel, A::centerY, this, 1.5);
    platform::AnchorLayout::setSize(titleLabel, A::height, 16);
    platform::AnchorLayout::pinEdge(caretButton, A::centerY, this);
    platform::AnchorLayout::pin(caretButton, A::left, titleLabel, A::right, 4);
    platform::AnchorLayout::setSize(caretButton, QSizeF(12, 12));
    addGestureRecognizer(new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            toggle();
    }));
}

void SortableHeader::toggle()
{
    SortableHeaderDelegate* owner = delegate();
    if (!owner || owner->sortPanelIsAnimating)
        return;
    buttonState = buttonState.toggle();
    if (buttonState == ButtonState::down) {
        UIViewExtension::rotateViewDown(caretButton);
        owner->revealSortPanel();
    } else {
        UIViewExtension::rotateViewUp(caretButton);
        owner->dismissSortPanel();
    }
}
