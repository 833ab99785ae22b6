/*
 * Draws an alert button in three layers: a background painted by the cell itself, a highlight view
 * shown on demand, and the title label on top. setAction copies the colours, font and title out of
 * the action and style, so a later change to either shows only after another call. The enabled,
 * highlighted and tint setters then adjust single layers without consulting the action.
 */
#include "Veltmoor/Alerts/ActionCell.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "platform/ui/Label.h"

#include <QPainter>

ActionCell::ActionCell(QWidget* parent)
    : QAbstractButton(parent)
    , m_titleLabel(new platform::Label(this))
    , m_highlightedBackgroundView(new platform::View(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_highlightedBackgroundView->setHidden(true);
    m_highlightedBackgroundView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel->setTextAlignment(platform::TextAlignment::Center);
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setLineBreakMode(platform::LineBreakMode::TruncateTail);
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    m_titleLabel->setMinimumScaleFactor(0.7);
    // The highlight view is created after the label and would cover it; raising the label keeps
    // the title readable while the cell is highlighted.
    m_titleLabel->raise();
}

ActionCell::~ActionCell() = default;

void ActionCell::setAction(AlertAction& action, const VisualStyle& style)
{
    action.setActionView(this);
    m_titleLabel->setFont(style.font(&action));
    m_titleLabel->setTextColor(style.textColor(&action));
    // Only the characters of the title count: the cell gives them its own face, colour and letter spacing.
    platform::TextAttributes attributes;
    attributes.kern = 2.2;
    attributes.baselineOffset = -2;
    const QString text = action.title().value_or(QString());
    m_titleLabel->setAttributedText(platform::AttributedString(text, attributes));
    m_backgroundColor = style.actionBackgroundColorforAction(&action);
    m_highlightedBackgroundView->setBackgroundColor(style.actionHighlightColor());
    // The base button's text is not painted, because paintEvent fills only the background; the
    // label draws the title.
    setText(text);
    setAccessibleName(text);
    update();
}

void ActionCell::setCellEnabled(bool enabled)
{
    // Only this flag and the label change; the widget's own enabled state is left as it is.
    m_enabled = enabled;
    m_titleLabel->setLabelEnabled(enabled);
}

void ActionCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    m_highlightedBackgroundView->setHidden(!highlighted);
}

void ActionCell::tintColorDidChange(const QColor& tint)
{
    // Lasts until the next setAction, which puts the style's text colour back.
    m_titleLabel->setTextColor(tint);
}

QSize ActionCell::sizeHint() const
{
    return QSize(90, 44);
}

void ActionCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
}

void ActionCell::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    const QRectF bounds(QPointF(0, 0), QSizeF(size()));
    m_highlightedBackgroundView->setFrame(bounds);
    // A little air at the sides so long titles never touch the edges.
    m_titleLabel->setFrame(bounds.adjusted(8, 0, -8, 0));
}
