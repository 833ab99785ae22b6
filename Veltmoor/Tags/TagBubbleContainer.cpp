#include "Veltmoor/Tags/TagBubbleContainer.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr double textPadding = 8;
constexpr double crossWidth = 18;

QFont bubbleFont()
{
    return UIFont::semiBoldFont(11);
}

} // namespace

TagBubbleContainer::TagBubbleContainer(
    const QRectF& frame, bool collapseWhenEmpty, const QString& noTagsTitle, QWidget* parent)
    : platform::View(frame, parent)
    , m_originalFrame(frame)
    , m_collapseWhenEmpty(collapseWhenEmpty)
{
    if (!noTagsTitle.isEmpty()) {
        m_noTagsLabel = new platform::Label(noTagsTitle, this);
        m_noTagsLabel->setFont(bubbleFont());
        m_noTagsLabel->setTextColor(UIColor::standardGray());
        m_noTagsLabel->setTextAlignment(platform::TextAlignment::Center);
    }
}

QStringList TagBubbleContainer::identifiers() const
{
    QStringList all;
    for (const Bubble& bubble : m_bubbles)
        all << bubble.identifier;
    return all;
}

void TagBubbleContainer::addOverflowLabel()
{
    if (m_overflowLabel)
        return;
    m_overflowLabel = new platform::Label(this);
    m_overflowLabel->setFont(bubbleFont());
    m_overflowLabel->setTextAlignment(platform::TextAlignment::Left);
    m_overflowLabel->show();
    setNeedsLayout();
}

platform::View* TagBubbleContainer::makeBubble(const QString& text, const QString& identifier, TagContext type)
{
    auto* bubble = new platform::View(this);
    bubble->setBackgroundColor(type == TagContext::System ? QColor(Qt::black) : QColor(74, 74, 74));
    bubble->setCornerRadius(bubbleHeight / 2);
    bubble->setAccessibilityIdentifier(QStringLiteral("Tag Bubble: ") + identifier);
    auto* title = new platform::Label(text.toUpper(), bubble);
    title->setFont(bubbleFont());
    title->setTextColor(Qt::white);
    const double textWidth = title->sizeThatFits(QSizeF()).width();
    double left = textPadding;
    if (type == TagContext::Standard) {
        auto* cross = new platform::Button(platform::Button::Type::custom, bubble);
        cross->setTitle(QStringLiteral("\u00D7"));
        cross->setTitleColor(Qt::white);
        cross->setFrame(QRectF(4, 0, crossWidth, bubbleHeight));
        cross->setAccessibilityIdentifier(QStringLiteral("Remove Tag: ") + identifier);
        QPointer<TagBubbleContainer> self(this);
        cross->addTarget(
            platform::ControlEvent::touchUpInside,
            [self, identifier](platform::Control*) {
                if (self)
                    self->deleteTapped(identifier);
            },
            this);
        left += crossWidth;
    }
    title->setFrame(QRectF(left, 0, textWidth, bubbleHeight));
    bubble->setFrame(QRectF(0, 0, left + textWidth + textPadding, bubbleHeight));
    return bubble;
}

bool TagBubbleContainer::addTagWith(const QString& text, const QString& identifier, TagContext type)
{
    if (identifiers().contains(identifier))
        return false;
    const bool wasEmpty = m_bubbles.isEmpty();
    m_bubbles.append({ identifier, type, makeBubble(text, identifier, type) });
    if (wasEmpty)
        emptinessChanged(false);
    setNeedsLayout();
    return true;
}

void TagBubbleContainer::removeTagWith(const QString& identifier)
{
    for (qsizetype i = 0; i < m_bubbles.size(); ++i) {
        if (m_bubbles.at(i).identifier != identifier)
            continue;
        if (platform::View* view = m_bubbles.at(i).view)
            view->deleteLater();
        m_bubbles.removeAt(i);
        if (m_bubbles.isEmpty())
            emptinessChanged(true);
        setNeedsLayout();
        return;
    }
}

platform::View* TagBubbleContainer::bubbleWith(const QString& identifier) const
{
    for (const Bubble& bubble : m_bubbles) {
        if (bubble.identifier == identifier && bubble.view && !bubble.view->isHiddenView())
            return bubble.view;
    }
    return nullptr;
}

void TagBubbleContainer::deleteTapped(const QString& identifier)
{
    removeTagWith(identifier);
    if (TagBubbleContainerDelegate* host = delegate.get())
        host->removedTagWith(identifier);
}

void TagBubbleContainer::emptinessChanged(bool empty)
{
    if (!m_collapseWhenEmpty)
        return;
    if (TagBubbleContainerDelegate* host = delegate.get())
        host->willChangeContainerHeightTo(empty ? 0 : m_originalFrame.height());
}

void TagBubbleContainer::layoutSubviews()
{
    platform::View::layoutSubviews();
    const QRectF box = bounds();
    if (m_noTagsLabel) {
        m_noTagsLabel->setFrame(box);
        m_noTagsLabel->setHidden(!m_bubbles.isEmpty());
    }
    // Room at the end of the last row for the count of what does not fit.
    const double countWidth = m_overflowLabel ? 64 : 0;
    double x = 0;
    double y = 0;
    m_overflow = 0;
    for (const Bubble& bubble : m_bubbles) {
        if (!bubble.view)
            continue;
        const double width = std::min(bubble.view->frame().width(), box.width());
        if (x > 0 && x + width > box.width()) {
            x = 0;
            y += bubbleHeight + spacing;
        }
        const bool lastRow = y + 2 * bubbleHeight + spacing > box.height();
        const bool fits = y + bubbleHeight <= box.height() && m_overflow == 0
            && (!lastRow || x + width + countWidth <= box.width() || &bubble == &m_bubbles.last());
        if (!fits) {
            ++m_overflow;
            bubble.view->setHidden(true);
            continue;
        }
        bubble.view->setFrame(QRectF(x, y, width, bubbleHeight));
        bubble.view->setHidden(false);
        x += width + spacing;
    }
    if (m_overflowLabel) {
        m_overflowLabel->setText(m_overflow > 0 ? QStringLiteral("+%1 More").arg(m_overflow) : QString());
        m_overflowLabel->setFrame(
            QRectF(std::min(x, std::max(0.0, box.width() - countWidth)), y, countWidth, bubbleHeight));
    }
}
