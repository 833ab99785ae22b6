/*
 * Child views are built once and then placed by hand in fixed columns, except the link button,
 * which is placed through constraints. The setters write straight into the child views, and those
 * that change a text ask for a new layout because widths depend on it. The connector is an image
 * drawn for one exact size, so its colour and style are kept in m_line and layoutSubviews() draws
 * it again when the room under the node changes. A reused row needs resetSubview() before its
 * setters, as the badge is shown by its setter but hidden only there.
 */
#include "Veltmoor/Detail/UnitHistoryView.h"

#include "VeltmoorUI/Extension/UIImageExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Where the parts sit in the row: the date column, the node's column (which the section headers' dotted
// line shares), then the texts.
constexpr double kDateX = 16;
constexpr double kDateWidth = 76;
constexpr double kNodeX = 96;
constexpr double kNodeSize = 12;
// Puts the node's centre at 5 + 6 = 11, level with the middle of the first text line, which runs
// from 2 to 20.
constexpr double kNodeY = 5;
constexpr double kTextX = 120;
constexpr double kTitleWidth = 168.5;
constexpr double kLineHeight = 18;
constexpr double kBadgeArrow = 8;
// The platform's light grey (two thirds white): the border of a node no event has coloured yet.
const QColor kLightGray(170, 170, 170);

} // namespace

UnitHistoryView::UnitHistoryView(QWidget* parent)
    : platform::View(parent)
{
    setupSubview();
}

void UnitHistoryView::setupSubview()
{
    setBackgroundColor(Qt::white);
    dateLabel = new platform::Label(this);
    lineView = new platform::View(this);
    lineImageView = new platform::ImageView(lineView);
    circleView = new platform::View(this);
    titleLabel = new platform::Label(this);
    titleLabel->setNumberOfLines(2);
    subTitleLabel = new platform::Label(this);
    descriptionView = new platform::View(this);
    descriptionImageView = new platform::ImageView(descriptionView);
    descriptionImageView->setContentMode(platform::ContentMode::scaleAspectFit);
    descriptionLabel = new platform::Label(descriptionView);
    button = new platform::Button(platform::Button::Type::custom, this);
    QPointer<UnitHistoryView> self(this);
    button->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control* sender) {
        if (self)
            self->buttonTouched(qobject_cast<platform::Button*>(sender));
    });

    lineView->setBackgroundColor(Qt::white);
    dateLabel->setFont(UIFont::regularFont(12));
    titleLabel->setFont(UIFont::regularFont(12));
    descriptionLabel->setFont(UIFont::regularFont(12));
    button->setTitleFont(UIFont::boldFont(10));
    subTitleLabel->setFont(UIFont::semiBoldFont(12));
    circleView->setFrame(QRectF(kNodeX, kNodeY, kNodeSize, kNodeSize));
    // Half of 12 is 6, which turns the square into a circle; clipping keeps the fill inside it.
    circleView->setCornerRadius(circleView->frame().height() / 2);
    circleView->setClipsToBounds(true);
    circleView->setBorderWidth(1);
    setButtonColor(UIColor::tradewindLight());
    resetSubview();
}

// The date, the texts, the connector image and the closure are left as they were, so the caller
// has to set those again for a new event.
void UnitHistoryView::resetSubview()
{
    circleView->setBackgroundColor(Qt::white);
    circleView->setBorderColor(kLightGray);
    button->setHidden(true);
    descriptionView->setHidden(true);
}

void UnitHistoryView::setDate(const QString& date, const QString& title, const QString& subtitle)
{
    dateLabel->setText(date);
    titleLabel->setText(title);
    subTitleLabel->setText(subtitle);
    setNeedsLayout();
}

void UnitHistoryView::setConnectorLineViewLineColor(
    const QColor& lineColor, const QColor& circleColor, LineStyle lineStyle, bool showLine, bool fillCircle)
{
    // The node is coloured before the early return below, so the last event of a timeline gets its
    // node even though it has no line.
    circleView->setBorderColor(circleColor);
    circleView->setBackgroundColor(fillCircle ? circleColor : QColor(Qt::white));
    lineImageView->setHidden(true);
    if (!showLine)
        return;
    lineImageView->setHidden(false);
    // Kept because the image may have to be drawn again later, when only the size is new.
    m_line = Line { lineColor, lineStyle, lineView->frame().size() };
    drawLine();
}

void UnitHistoryView::drawLine()
{
    // Recording the size drawn is what lets layoutSubviews() tell an outdated image from a current
    // one.
    m_line.size = lineView->frame().size();
    lineImageView->setImage(UIImageExtension::dotLine(m_line.color, 2, m_line.size, m_line.style).value_or(QImage()));
}

void UnitHistoryView::setDescriptionText(const QString& text, bool isIncreased)
{
    descriptionView->setHidden(false);
    descriptionLabel->setText(text);
    descriptionImageView->setImage(
        UIImage::named(isIncreased ? QStringLiteral("arrowUp") : QStringLiteral("arrowDown")).value_or(QImage()));
    descriptionLabel->setTextColor(isIncreased ? UIColor::green219() : UIColor::red234());
    // Has to follow the new text: layoutSubviews() reads this label's width to size the badge and
    // does not measure it again.
    descriptionLabel->sizeToFit();
    setNeedsLayout();
}

void UnitHistoryView::setButtonTitle(const std::optional<QString>& title, bool isEnabled)
{
    // Hidden first, so a row without a title ends up with no button whatever it showed before.
    // layoutButton() skips a hidden button.
    button->setHidden(true);
    if (!title)
        return;
    button->setHidden(false);
    button->setEnabled(isEnabled);
    button->setTitle(*title, platform::ControlState::normal);
    setNeedsLayout();
}

void UnitHistoryView::setButtonColor(const QColor& color)
{
    button->setTitleColor(color, platform::ControlState::normal);
    // A disabled link keeps the colour it is given rather than the platform's faded one.
    button->setTitleColor(color, platform::ControlState::disabled);
    button->setCornerRadius(2);
    button->setClipsToBounds(true);
    button->setBorderWidth(1);
    // A copy, so that the half transparent border leaves the title colour as given.
    QColor border = color;
    border.setAlphaF(0.5);
    button->setBorderColor(border);
}

void UnitHistoryView::buttonTouched(platform::Button* sender)
{
    if (buttonClosure)
        buttonClosure(sender);
}

void UnitHistoryView::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    // Whatever the row has beyond 60 points goes to the title. At 60 the title gets 18, one line;
    // at 78 it gets 78 - 60 + 18 = 36, two lines, and the subtitle moves down from 20 to 38.
    const double titleHeight = std::max(kLineHeight, bounds.height() - defaultHeight + kLineHeight);
    dateLabel->setFrame(QRectF(kDateX, 2, kDateWidth, kLineHeight));
    const double lineTop = kNodeY + kNodeSize;
    lineView->setFrame(QRectF(kNodeX, lineTop, kNodeSize, std::max(0.0, bounds.height() - lineTop)));
    // Both frames must be set before the size check below, which compares the connector's new size
    // with the one last drawn.
    lineImageView->setFrame(lineView->bounds());
    // A row may be filled before the list gives it its final height: the line follows the connector's size.
    if (!lineImageView->isHiddenView() && m_line.size != lineView->frame().size())
        drawLine();
    // Narrow rows shrink the title to keep 8 points free at the right: 320 points wide gives the
    // full 168.5, while 280 gives 280 - 120 - 8 = 152.
    titleLabel->setFrame(QRectF(kTextX, 2, std::min(kTitleWidth, bounds.width() - kTextX - 8), titleHeight));
    // Measured before the width is read, because the badge starts 10 points after the subtitle's
    // end. A subtitle 50 wide puts the badge at 120 + 50 + 10 = 180.
    subTitleLabel->sizeToFit();
    const double subtitleY = 2 + titleHeight;
    subTitleLabel->setFrame(QRectF(kTextX, subtitleY, subTitleLabel->frame().width(), kLineHeight - 2));
    const double badgeX = kTextX + subTitleLabel->frame().width() + 10;
    // Arrow, a gap of 4, then the text: a label 30 wide makes a badge of 42.
    const double badgeWidth = kBadgeArrow + 4 + descriptionLabel->frame().width();
    descriptionView->setFrame(QRectF(badgeX, subtitleY, badgeWidth, kLineHeight - 2));
    descriptionImageView->setFrame(QRectF(0, (kLineHeight - 2 - kBadgeArrow) / 2, kBadgeArrow, kBadgeArrow));
    descriptionLabel->setFrame(
        QRectF(kBadgeArrow + 4, 0, descriptionLabel->frame().width(), descriptionView->frame().height()));
    layoutButton();
}

void UnitHistoryView::layoutButton()
{
    if (button->isHiddenView())
        return;
    // Measured at each layout, since the title may have changed. The link is made half as wide
    // again as its fitted size, so 40 becomes 60.
    button->sizeToFit();
    const double fittedWidth = button->frame().width();
    // The constraints are made at the first layout that has a visible button; after that just
    // their constants change, which avoids duplicates.
    if (!m_buttonWidth) {
        namespace Layout = platform::AnchorLayout;
        using Attribute = platform::AnchorConstraint::Attribute;
        Layout::pinEdge(button, Attribute::left, nullptr, kTextX);
        Layout::pinEdge(button, Attribute::bottom, nullptr, -3);
        m_buttonWidth = Layout::setSize(button, Attribute::width, 1.5 * fittedWidth);
        m_buttonHeight = Layout::setSize(button, Attribute::height, buttonHeight);
    } else {
        m_buttonWidth->setConstant(1.5 * fittedWidth);
        m_buttonHeight->setConstant(buttonHeight);
    }
    // Comes last so that the new constants take effect in this same layout pass.
    platform::AnchorLayout::apply(this);
}
