/*
 * Builds and lays out the body of an alert. Labels, text fields and custom content go into a
 * scroll view, with the buttons below it. prepareLayout() assembles the tree once, from the style,
 * actions, text fields and content set by then. place() is the single source of geometry:
 * contentHeight() and preferredHeight() measure with it and layoutSubviews() positions with it, so
 * the measured and the drawn alert agree. A change to spacing therefore belongs in place().
 */
#include "Veltmoor/Alerts/AlertView.h"

#include "Veltmoor/Alerts/ActionsCollectionView.h"
#include "Veltmoor/Alerts/AlertLabel.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Alerts/TextFieldsViewController.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisualEffectView.h"

#include <algorithm>

namespace {

// Falls back to the system font at the same size when the named face is not found. The weight
// counts only for that fallback; a face that is found keeps its own.
QFont faceOr(const QString& face, double size, QFont::Weight fallback)
{
    if (auto font = UIFont::named(face, size))
        return *font;
    return UIFont::systemFont(size, fallback);
}

} // namespace

AlertView::AlertView(QWidget* parent)
    : AlertControllerView(parent)
    , m_scrollView(new platform::ScrollView)
{
    setAccessibilityIdentifier(QStringLiteral("AlertView"));
    m_titleLabel->setLabelFont(faceOr(Constants::Fonts::GloberRegular, 14, QFont::DemiBold));
    m_messageLabel->setLabelFont(faceOr(UIFont::GloberBook, 11, QFont::Normal));
    m_titleLabel->setTextColor(QColor(34, 34, 34));
    m_messageLabel->setTextColor(QColor(68, 68, 68));
    // Transparent, so that the backdrop or background colour behind the scroll view shows through.
    m_scrollView->setBackgroundColor(Qt::transparent);
}

AlertView::~AlertView() = default;

// An explicit layout wins whatever the count. Under automatic only a pair sits side by side: 2
// gives true, while 1 or 3 gives false and the buttons stack.
bool AlertView::sideBySide(ActionLayout layout, qsizetype actionCount)
{
    switch (layout) {
    case ActionLayout::horizontal:
        return true;
    case ActionLayout::vertical:
        return false;
    case ActionLayout::automatic:
        break;
    }
    return actionCount == 2;
}

// The style is handed on here as well as in setVisualStyle(), so the controller gets it whichever
// of the two is set first.
void AlertView::setTextFieldsViewController(TextFieldsViewController* controller)
{
    m_textFieldsViewController = controller;
    if (controller)
        controller->setVisualStyle(visualStyle());
}

void AlertView::setVisualStyle(std::shared_ptr<VisualStyle> style)
{
    AlertControllerView::setVisualStyle(style);
    if (m_textFieldsViewController)
        m_textFieldsViewController->setVisualStyle(style);
}

AlertControllerView::ActionHandler AlertView::actionTappedHandler() const
{
    return m_actionsCollectionView->actionTapped();
}

void AlertView::setActionTappedHandler(ActionHandler handler)
{
    m_actionsCollectionView->setActionTapped(std::move(handler));
}

// prepareLayout() adds exactly these views to the scroll view, so text fields and custom content
// have to be in place before it runs. An empty content view is left out.
QList<QWidget*> AlertView::elements() const
{
    QList<QWidget*> list { m_titleLabel, m_messageLabel };
    if (m_textFieldsViewController)
        list.append(m_textFieldsViewController->view());
    if (!m_contentView->subviews().isEmpty())
        list.append(m_contentView);
    return list;
}

// Works from baselines, not box edges. With a top padding of 36, a first baseline offset of 14 and
// a title 17 high, the title spans 22 to 39. If its last baseline inset is 4, that baseline is at
// 35; with a spacing of 24 the message's first baseline falls at 59. Without a style, padding and
// spacing are 0.
AlertView::Placement AlertView::place(double width) const
{
    Placement placement;
    const platform::EdgeInsets padding = visualStyle() ? visualStyle()->contentPadding() : platform::EdgeInsets();
    const double spacing = visualStyle() ? visualStyle()->verticalElementSpacing() : 0;
    const double textWidth = std::max(0.0, width - padding.left - padding.right);

    // The title hangs from its first baseline, contentPadding.top below the top.
    const double titleHeight = m_titleLabel->textHeight(textWidth);
    placement.title = QRectF(padding.left, padding.top - m_titleLabel->firstBaselineOffset(), textWidth, titleHeight);
    // With no title, both running positions start at the top padding, so the message's first
    // baseline lands one spacing below it.
    double lastBaseline = titleHeight > 0 ? placement.title.bottom() - m_titleLabel->lastBaselineInset() : padding.top;
    double bottom = titleHeight > 0 ? placement.title.bottom() : padding.top;

    // An empty message takes no room: the gap below the title is not doubled by a blank line.
    const double messageHeight = m_messageLabel->textHeight(textWidth);
    if (messageHeight > 0) {
        placement.message = QRectF(
            padding.left, lastBaseline + spacing - m_messageLabel->firstBaselineOffset(), textWidth, messageHeight);
        lastBaseline = placement.message.bottom() - m_messageLabel->lastBaselineInset();
        bottom = placement.message.bottom();
    } else {
        // The zero height is what layoutSubviews() reads to hide the label.
        placement.message = QRectF(padding.left, bottom, textWidth, 0);
    }

    // Text fields are spaced from the last baseline of the text above, custom content from the
    // bottom edge of whatever precedes it.
    if (m_textFieldsViewController) {
        placement.textFields
            = QRectF(padding.left, lastBaseline + spacing, textWidth, m_textFieldsViewController->requiredHeight());
        bottom = placement.textFields.bottom();
    }
    // childrenRect() is an integer rectangle whose bottom() is top + height - 1, hence the + 1: a
    // child at 0 that is 30 high gives 29 + 1 = 30. Room left above the first child counts too.
    if (!m_contentView->subviews().isEmpty()) {
        // Custom content is as tall as what the caller put in it.
        const double contentHeight
            = m_contentView->childrenRect().isEmpty() ? 0 : m_contentView->childrenRect().bottom() + 1;
        placement.content = QRectF(padding.left, bottom + spacing, textWidth, contentHeight);
        bottom = placement.content.bottom();
    }
    placement.height = bottom + padding.bottom;
    return placement;
}

double AlertView::contentHeight(double width) const
{
    return place(width).height;
}

// The full height wanted, with no cap. When the view is given less, layoutSubviews() takes the
// difference from the scroll area.
double AlertView::preferredHeight(double width)
{
    return contentHeight(width) + std::max(0.0, m_actionsCollectionView->displayHeight());
}

// Under the automatic layout the direction depends on the number of actions, so they must be set
// before this runs.
void AlertView::updateCollectionViewScrollDirection()
{
    m_actionsCollectionView->setScrollDirection(sideBySide(m_actionLayout, actions().size())
            ? ActionsCollectionView::Direction::horizontal
            : ActionsCollectionView::Direction::vertical);
}

void AlertView::createBackground()
{
    const auto color = visualStyle() ? visualStyle()->backgroundColor() : std::nullopt;
    if (color) {
        setBackgroundColor(*color);
        return;
    }
    m_background = new platform::VisualEffectView(platform::VisualEffectView::Effect::extraLight);
    m_background->setAccessibilityIdentifier(QStringLiteral("AlertBackground"));
    // The blur only sees the dimming behind the alert, not the screen under it: an opaque base keeps the body
    // from showing the screen through in patches.
    m_background->setBackgroundColor(QColor(240, 240, 240));
    // The scroll view serves as the reference for the stacking order, so prepareLayout() adds it
    // before calling createBackground().
    insertSubviewBelow(m_background, m_scrollView);
}

// Later calls return at once, so nothing is added twice. Until the flag is set, layoutSubviews()
// does nothing.
void AlertView::prepareLayout()
{
    if (m_prepared)
        return;
    m_prepared = true;
    AlertControllerView::prepareLayout();
    addSubview(m_scrollView);
    updateCollectionViewScrollDirection();
    createBackground();
    for (QWidget* element : elements())
        m_scrollView->contentView()->addSubview(element);
    if (m_contentView->subviews().isEmpty())
        m_contentView->hide();
    addSubview(m_actionsCollectionView);
    setClipsToBounds(true);
    setCornerRadius(visualStyle() ? visualStyle()->cornerRadius() : 0);
    if (m_textFieldsViewController)
        m_textFieldsViewController->setVisualStyle(visualStyle());
    setNeedsLayout();
}

void AlertView::layoutSubviews()
{
    if (!m_prepared)
        return;
    const QRectF all = bounds();
    const Placement placement = place(all.width());
    // Buttons get their height first and the content takes the rest. In a view 300 high with 44 of
    // buttons, the scroll area is 256; content 400 high then scrolls, because the content size
    // below keeps the full 400.
    const double buttons = std::clamp(m_actionsCollectionView->displayHeight(), 0.0, all.height());
    const double scrollHeight = std::max(0.0, all.height() - buttons);
    if (m_background)
        m_background->setFrame(all);
    m_scrollView->setFrame(QRectF(0, 0, all.width(), scrollHeight));
    m_scrollView->setContentSize(QSizeF(all.width(), placement.height));
    // toAlignedRect() rounds outwards, so fractional positions never cut into the text: 22.4 to
    // 39.4 becomes 22 to 40.
    m_titleLabel->setGeometry(placement.title.toAlignedRect());
    m_messageLabel->setGeometry(placement.message.toAlignedRect());
    m_titleLabel->setVisible(placement.title.height() > 0);
    m_messageLabel->setVisible(placement.message.height() > 0);
    if (m_textFieldsViewController)
        m_textFieldsViewController->view()->setFrame(placement.textFields);
    if (!m_contentView->subviews().isEmpty())
        m_contentView->setFrame(placement.content);
    m_actionsCollectionView->setFrame(QRectF(0, scrollHeight, all.width(), buttons));
    m_actionsCollectionView->layoutIfNeeded();
}
