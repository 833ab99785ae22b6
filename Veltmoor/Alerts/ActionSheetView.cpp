/*
 * Lays out an action sheet as two blocks: a primary one with the texts, custom content and
 * buttons, and a separate cancel block below it. setActions takes the preferred action out of the
 * list for the cancel block, and prepareLayout applies the visual style. place computes the frames
 * for both preferredHeight and layoutSubviews, so the height asked for and the layout drawn agree.
 * A tap on cancel and a drag released over it both end in cancelTapped, which calls the same
 * handler the other buttons are given.
 */
#include "Veltmoor/Alerts/ActionSheetView.h"

#include "Veltmoor/Alerts/ActionsCollectionView.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertLabel.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"

#include <algorithm>

namespace {

// Inside the primary block: room round the texts, and between the texts and what follows.
constexpr double textTop = 16;
constexpr double textGap = 6;
constexpr double textBottom = 16;

QFont faceOr(const QString& face, double size, QFont::Weight fallback)
{
    // The weight matters only for the system font, used when the named face cannot be had.
    if (auto font = UIFont::named(face, size))
        return *font;
    return UIFont::systemFont(size, fallback);
}

} // namespace

ActionSheetView::ActionSheetView(QWidget* parent)
    : AlertControllerView(parent)
    , m_primaryView(new platform::View)
    , m_primaryBackground(new platform::VisualEffectView(platform::VisualEffectView::Effect::extraLight))
    , m_cancelActionView(new platform::View)
    , m_cancelLabel(new platform::Label)
    , m_cancelButton(new platform::Button(platform::Button::Type::custom))
{
    setAccessibilityIdentifier(QStringLiteral("ActionSheetView"));
    m_primaryView->setAccessibilityIdentifier(QStringLiteral("ActionSheetPrimary"));
    m_cancelActionView->setAccessibilityIdentifier(QStringLiteral("ActionSheetCancel"));
    m_cancelButton->setAccessibilityIdentifier(QStringLiteral("ActionSheetCancelButton"));
    m_titleLabel->setLabelFont(faceOr(Constants::Fonts::GloberRegular, 13, QFont::DemiBold));
    m_messageLabel->setLabelFont(faceOr(UIFont::GloberBook, 11, QFont::Normal));
    m_titleLabel->setTextColor(QColor(90, 90, 90));
    m_messageLabel->setTextColor(QColor(110, 110, 110));
    m_primaryBackground->setBackgroundColor(QColor(240, 240, 240));
    m_cancelLabel->setTextAlignment(platform::TextAlignment::Center);
    m_cancelLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The background goes in first so that the texts, content and buttons lie over it. Everything
    // inside the primary block is framed in that block's coordinates, while the cancel block is
    // framed in the sheet's.
    addSubview(m_primaryView);
    m_primaryView->addSubview(m_primaryBackground);
    m_primaryView->addSubview(m_titleLabel);
    m_primaryView->addSubview(m_messageLabel);
    m_primaryView->addSubview(m_contentView);
    m_primaryView->addSubview(m_actionsCollectionView);
    addSubview(m_cancelActionView);
    m_cancelActionView->addSubview(m_cancelLabel);
    m_cancelActionView->addSubview(m_cancelButton);
    m_cancelButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { cancelTapped(); }, this);
}

ActionSheetView::~ActionSheetView() = default;

void ActionSheetView::setCancelAction(std::shared_ptr<AlertAction> action)
{
    m_cancelAction = std::move(action);
    if (m_cancelAction && m_cancelAction->attributedTitle())
        m_cancelLabel->setAttributedText(*m_cancelAction->attributedTitle());
    else
        m_cancelLabel->setAttributedText(platform::AttributedString());
    setNeedsLayout();
}

void ActionSheetView::setActions(const QList<std::shared_ptr<AlertAction>>& actions)
{
    // Every preferred action leaves the buttons; the last of them becomes the cancel action.
    QList<std::shared_ptr<AlertAction>> rest = actions;
    // erase returns the next element, so the iterator advances by hand only when nothing was
    // removed. From normal A, preferred B and preferred C, the buttons keep A and the cancel
    // action ends as C. A list without a preferred action leaves the present cancel action in
    // place.
    for (auto it = rest.begin(); it != rest.end();) {
        if ((*it)->style() == AlertActionStyle::preferred) {
            setCancelAction(*it);
            it = rest.erase(it);
        } else {
            ++it;
        }
    }
    AlertControllerView::setActions(rest);
    // Before the first prepareLayout there is nothing to refresh. Afterwards the qualified call
    // repeats only the base class's part, not the styling done in this class.
    if (m_prepared)
        AlertControllerView::prepareLayout();
}

void ActionSheetView::setActionTappedHandler(ActionHandler handler)
{
    // The base gets its copy first, because the move below empties the parameter. cancelTapped
    // reads the base's copy; the collection view uses its own.
    AlertControllerView::setActionTappedHandler(handler);
    m_actionsCollectionView->setActionTapped(std::move(handler));
}

void ActionSheetView::cancelTapped()
{
    // A disabled cancel action is as inert as any other disabled button.
    if (!m_cancelAction || !m_cancelAction->isEnabled())
        return;
    if (const ActionHandler handler = actionTappedHandler())
        handler(m_cancelAction);
}

void ActionSheetView::prepareLayout()
{
    AlertControllerView::prepareLayout();
    // Set before the style check, so a sheet without a style counts as prepared too, though it
    // gets no colours and no bound tint.
    m_prepared = true;
    const auto style = visualStyle();
    if (!style)
        return;
    m_primaryView->setCornerRadius(style->cornerRadius());
    m_primaryView->setClipsToBounds(true);
    m_cancelActionView->setCornerRadius(style->cornerRadius());
    m_cancelActionView->setClipsToBounds(true);
    m_cancelActionView->setBackgroundColor(style->actionBackgroundColorforAction(m_cancelAction.get()));
    m_cancelLabel->setTextColor(style->textColor(m_cancelAction.get()));
    m_cancelLabel->setFont(style->font(m_cancelAction.get()));
    m_cancelButton->setBackgroundImage(
        ImageExtension::imageWithColor(style->actionHighlightColor()), platform::ControlState::highlighted);
    m_contentView->setHidden(m_contentView->subviews().isEmpty());
    // The tint that tintColorDidChange compares with; until it is set, tint reports are ignored.
    m_boundTint = tintColor();
    setNeedsLayout();
}

// Stacks the parts downwards with y as the running edge and changes nothing in the view. With a
// title 20 high and a message 30 high, the title starts at 16, the message at 42 and the next part
// at 88. With the title alone, the gap is left out and the next part starts at 52. With neither
// text, the block starts directly with the content or buttons.
ActionSheetView::Placement ActionSheetView::place(double width) const
{
    Placement placement;
    const auto style = visualStyle();
    const platform::EdgeInsets padding = style ? style->contentPadding() : platform::EdgeInsets();
    const double textWidth = std::max(0.0, width - padding.left - padding.right);
    double y = 0;
    const double titleHeight = m_titleLabel->textHeight(textWidth);
    const double messageHeight = m_messageLabel->textHeight(textWidth);
    if (titleHeight > 0 || messageHeight > 0) {
        y = textTop;
        placement.title = QRectF(padding.left, y, textWidth, titleHeight);
        y += titleHeight;
        if (titleHeight > 0 && messageHeight > 0)
            y += textGap;
        placement.message = QRectF(padding.left, y, textWidth, messageHeight);
        y += messageHeight + textBottom;
    }
    if (!m_contentView->subviews().isEmpty()) {
        const QRect children = m_contentView->childrenRect();
        // QRect::bottom() is the last row inside the rectangle, so a child at 0 that is 50 high
        // reports 49 and needs the 1 added.
        const double height = children.isEmpty() ? 0 : children.bottom() + 1;
        placement.content = QRectF(0, y, width, height);
        y += height;
    }
    const double buttons = std::max(0.0, m_actionsCollectionView->displayHeight());
    placement.buttons = QRectF(0, y, width, buttons);
    y += buttons;
    placement.primary = QRectF(0, 0, width, y);
    placement.height = y;
    if (m_cancelAction) {
        const double cancelHeight = style ? style->actionViewSize().height() : 0;
        placement.cancel = QRectF(0, y + blockSpacing, width, cancelHeight);
        // Unlike QRect's, QRectF's bottom is the true edge, so nothing is added.
        placement.height = placement.cancel.bottom();
    }
    return placement;
}

double ActionSheetView::preferredHeight(double width)
{
    return place(width).height;
}

void ActionSheetView::layoutSubviews()
{
    const Placement placement = place(bounds().width());
    // Capped shorter than it wants, the sheet gives up room at the top of its primary block; the buttons stay.
    const double excess = std::max(0.0, placement.height - bounds().height());
    // If the sheet wants 300 and gets 260, the excess is 40: the primary block loses 40, its
    // contents move up by 40 and are clipped at the top, and the cancel block moves up by 40 to
    // end at the sheet's edge.
    m_primaryView->setFrame(QRectF(0, 0, bounds().width(), std::max(0.0, placement.primary.height() - excess)));
    m_primaryBackground->setFrame(m_primaryView->bounds());
    const double shift = -excess;
    m_titleLabel->setGeometry(placement.title.translated(0, shift).toAlignedRect());
    m_messageLabel->setGeometry(placement.message.translated(0, shift).toAlignedRect());
    m_titleLabel->setVisible(placement.title.height() > 0);
    m_messageLabel->setVisible(placement.message.height() > 0);
    if (!m_contentView->subviews().isEmpty())
        m_contentView->setFrame(placement.content.translated(0, shift));
    m_actionsCollectionView->setFrame(placement.buttons.translated(0, shift));
    m_actionsCollectionView->show();
    m_actionsCollectionView->layoutIfNeeded();
    m_cancelActionView->setHidden(!m_cancelAction);
    m_cancelActionView->setFrame(placement.cancel.translated(0, -excess));
    m_cancelLabel->setFrame(m_cancelActionView->bounds());
    m_cancelButton->setFrame(m_cancelActionView->bounds());
}

void ActionSheetView::highlightActionForPan(platform::GestureRecognizer::State state, const QPointF& point)
{
    AlertControllerView::highlightActionForPan(state, point);
    // The point is compared with a frame in the sheet's own coordinates, so it must be given in
    // those. The hidden check keeps a sheet without a cancel action from reacting.
    const bool overCancel = !m_cancelActionView->isHiddenView() && m_cancelActionView->frame().contains(point);
    m_cancelButton->setHighlighted(overCancel);
    // Sending the button's own event takes the same path as a tap, including the check that the
    // action is enabled.
    if (overCancel && state == platform::GestureRecognizer::State::ended)
        m_cancelButton->sendActions(platform::ControlEvent::touchUpInside);
}

void ActionSheetView::tintColorDidChange()
{
    // Joining a view tree reports a tint too; only a real change recolours the cancel title.
    if (!m_boundTint || tintColor() == *m_boundTint)
        return;
    // Remembered so that a repeated report of the same tint changes nothing.
    m_boundTint = tintColor();
    m_cancelLabel->setTextColor(tintColor());
}
