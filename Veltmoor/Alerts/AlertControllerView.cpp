#include "Veltmoor/Alerts/AlertControllerView.h"

#include "Veltmoor/Alerts/ActionsCollectionView.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertLabel.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "platform/ui/PanGestureRecognizer.h"

AlertControllerView::AlertControllerView(QWidget* parent)
    : platform::View(parent)
    , m_titleLabel(new AlertLabel)
    , m_messageLabel(new AlertLabel)
    , m_actionsCollectionView(new ActionsCollectionView)
    , m_contentView(new platform::View)
{
    m_titleLabel->setObjectName(QStringLiteral("AlertTitle"));
    m_messageLabel->setObjectName(QStringLiteral("AlertMessage"));
    m_actionsCollectionView->setAccessibilityIdentifier(QStringLiteral("AlertActions"));
    m_contentView->setAccessibilityIdentifier(QStringLiteral("AlertContent"));
    // Until a layout adopts them, the parts belong to this view.
    m_titleLabel->setParent(this);
    m_messageLabel->setParent(this);
    m_actionsCollectionView->setParent(this);
    m_contentView->setParent(this);
}

AlertControllerView::~AlertControllerView() = default;

std::optional<platform::AttributedString> AlertControllerView::title() const
{
    if (!m_hasTitle)
        return std::nullopt;
    return m_titleLabel->attributedText();
}

void AlertControllerView::setTitle(const std::optional<platform::AttributedString>& title)
{
    m_hasTitle = title.has_value();
    if (!title) {
        m_titleLabel->clear();
    } else {
        platform::TextAttributes attributes;
        attributes.kern = 2.2;
        m_titleLabel->setAttributedText(platform::AttributedString(title->string(), attributes));
    }
    setNeedsLayout();
}

std::optional<platform::AttributedString> AlertControllerView::message() const
{
    if (!m_hasMessage)
        return std::nullopt;
    return m_messageLabel->attributedText();
}

void AlertControllerView::setMessage(const std::optional<platform::AttributedString>& message)
{
    m_hasMessage = message.has_value();
    if (!message) {
        m_messageLabel->clear();
    } else {
        platform::TextAttributes attributes;
        attributes.kern = 1.2;
        platform::ParagraphStyle paragraph;
        paragraph.lineSpacing = 5;
        paragraph.alignment = platform::TextAlignment::Center;
        attributes.paragraphStyle = paragraph;
        m_messageLabel->setAttributedText(platform::AttributedString(message->string(), attributes));
    }
    setNeedsLayout();
}

void AlertControllerView::setActions(const QList<std::shared_ptr<AlertAction>>& actions)
{
    m_actions = actions;
}

void AlertControllerView::setVisualStyle(std::shared_ptr<VisualStyle> style)
{
    m_visualStyle = std::move(style);
}

void AlertControllerView::setActionTappedHandler(ActionHandler handler)
{
    m_actionTappedHandler = std::move(handler);
}

void AlertControllerView::addBehaviors(AlertBehaviors behaviors)
{
    if (behaviors.contains(AlertBehaviors::DragTap)) {
        m_pan = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
            highlightActionForPan(recognizer.state(), recognizer.location(this));
        });
        // Taps still reach the buttons underneath.
        m_pan->setCancelsTouchesInView(false);
        addGestureRecognizer(m_pan);
    }
    if (behaviors.contains(AlertBehaviors::Parallax))
        addParallax();
}

void AlertControllerView::addParallax()
{
    m_parallax = m_visualStyle ? m_visualStyle->parallax() : QPointF(15.75, 15.75);
}

void AlertControllerView::prepareLayout()
{
    m_actionsCollectionView->setActions(m_actions);
    m_actionsCollectionView->setVisualStyle(m_visualStyle);
}

void AlertControllerView::highlightActionForPan(platform::GestureRecognizer::State state, const QPointF& point)
{
    m_actionsCollectionView->highlightAction(state, convertPoint(point, m_actionsCollectionView));
}
