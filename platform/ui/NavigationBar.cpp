/*
 * Paints a navigation bar and fills its row with a back button, the items' buttons or custom
 * views, and a title or title view. setItems() connects the bar to the top and previous items,
 * whose change signals run rebuild(); that discards the item buttons, makes new ones, adopts the
 * custom views and lays everything out at once. layoutSubviews() walks the same item lists again,
 * so m_leftButtons, m_rightButtons and m_customViews must stay in the order in which rebuild()
 * fills them. Custom views and title views are borrowed from their items and are handed back when
 * the bar goes.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Accessibility.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewDump.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The item a bar button was made for, so that the button made again for it takes the focus back.
constexpr char barItemProperty[] = "platformBarItem";
constexpr double sideMargin = 16;
constexpr double backMargin = 8;
constexpr double itemSpacing = 8;
// Both the measuring and the drawing of the back button use this width plus a gap of 6, so the two
// have to change together.
constexpr double chevronWidth = 13;

// Centred one-line text: the bar's title.
class BarLabel : public View
{
public:
    explicit BarLabel(QWidget* parent)
        : View(parent)
    {
        setUserInteractionEnabled(false);
        Accessibility::setRole(this, Accessibility::Role::header);
    }

    void set(const QString& text, const QFont& font, const QColor& color)
    {
        m_text = text;
        m_font = font;
        m_color = color;
        Accessibility::setName(this, text);
        update();
    }
    const QString& text() const { return m_text; }
    // Measures the whole title, not the shortened one; the layout decides how much of it gets
    // room, and draw() puts an ellipsis where the frame is narrower.
    double naturalWidth() const { return QFontMetricsF(m_font).horizontalAdvance(m_text); }

protected:
    void draw(QPainter& painter, const QRectF&) override
    {
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(m_font);
        painter.setPen(m_color);
        const QString shown = QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width());
        painter.drawText(QRectF(rect()), Qt::AlignCenter, shown);
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};

// A tappable bar button: image and/or title, or the back button's chevron and title.
class BarButton : public View
{
public:
    BarButton(QWidget* parent, std::function<void()> tapped)
        : View(parent)
        , m_tapped(std::move(tapped))
    {
        setCursor(Qt::PointingHandCursor);
        Accessibility::setRole(this, Accessibility::Role::button);
    }

    // Can be called again on a live button: the back button is made once and reconfigured on every
    // rebuild. It ends by asking for both a repaint and a new layout of the bar.
    void configure(const QString& title, const QIcon& image, bool chevron, const QFont& font, const QColor& color,
        const QColor& highlighted, bool enabled)
    {
        m_title = title;
        m_image = image;
        m_chevron = chevron;
        m_font = font;
        m_color = color;
        m_highlightedColor = highlighted;
        m_enabled = enabled;
        // An image alone says nothing to a reader: the chevron is the way back.
        Accessibility::setName(this, !title.isEmpty() ? title : chevron ? QStringLiteral("Back") : QString());
        // The button draws and refuses presses itself; the view dump still says that it takes none.
        setProperty(ViewDump::takesNoPressProperty, !enabled);
        update();
        // The bar places buttons by their natural width, which a new title or font changes.
        if (auto* bar = qobject_cast<View*>(parentWidget()))
            bar->setNeedsLayout();
    }
    QString title() const { return m_title; }

    // Must agree with the offsets in draw(). A chevron and a title 40.3 wide take 13 + 6 + 40.3 =
    // 59.3, rounded up to 60, plus 2 gives 62. An image with a title takes 24 + 4 + the title. A
    // button with neither still gets 24, which leaves something to press.
    double naturalWidth() const
    {
        double width = 0;
        if (m_chevron)
            width += chevronWidth + 6;
        if (!m_image.isNull() && !m_chevron)
            width += 24;
        if (!m_title.isEmpty())
            width += QFontMetricsF(m_font).horizontalAdvance(m_title) + (width > 0 && !m_chevron ? 4 : 0);
        // Whole points, with room for rounding, so titles are never cut short.
        return std::max(std::ceil(width) + 2, 24.0);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted before the enabled check, so that a press on a disabled button ends here and is
        // not passed on to the widget behind it.
        event->accept();
        if (!m_enabled)
            return;
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        // A tap needs the press and the release on this button, so sliding off before letting go
        // cancels it. The enabled state is checked again because configure() may have changed it
        // in between.
        const bool inside = rect().contains(event->position().toPoint());
        const bool was = m_pressed;
        m_pressed = false;
        update();
        // Kept last, because the action may rebuild the bar and schedule this button for deletion.
        if (was && inside && m_enabled && m_tapped)
            m_tapped();
    }

    void draw(QPainter& painter, const QRectF&) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QColor color = !m_enabled ? QColor(60, 60, 67, 76) : m_pressed ? m_highlightedColor : m_color;
        double x = 0;
        const double midY = height() / 2.0;
        if (m_chevron) {
            if (!m_image.isNull()) {
                // The image takes the same 13 by 22 box whatever its own proportions. The pixmap
                // is requested at 26 by 44, twice that size, so that it stays sharp on dense
                // screens.
                const QRectF target(0, midY - 11, chevronWidth, 22);
                QImage tinted = View::templateImage(m_image.pixmap(QSize(26, 44)).toImage(), color);
                painter.drawImage(target, tinted);
            } else {
                QPainterPath chevron;
                // The stroke runs from (11, midY - 10) to the tip at (2, midY) and back to (11,
                // midY + 10); the inset of 2 leaves room for the pen, which is 3 wide with round
                // ends.
                chevron.moveTo(chevronWidth - 2, midY - 10);
                chevron.lineTo(2, midY);
                chevron.lineTo(chevronWidth - 2, midY + 10);
                painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawPath(chevron);
            }
            x = chevronWidth + 6;
        } else if (!m_image.isNull()) {
            const QRectF target(x, midY - 12, 24, 24);
            QImage tinted = View::templateImage(m_image.pixmap(QSize(48, 48)).toImage(), color);
            painter.drawImage(target, tinted);
            // 24 for the image and 4 for the gap, the same sum that naturalWidth() reserves.
            x += 28;
        }
        if (!m_title.isEmpty()) {
            painter.setFont(m_font);
            painter.setPen(color);
            painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(m_font).elidedText(m_title, Qt::ElideRight, width() - x));
        }
    }

private:
    std::function<void()> m_tapped;
    QString m_title;
    QIcon m_image;
    bool m_chevron = false;
    QFont m_font;
    QColor m_color;
    QColor m_highlightedColor;
    bool m_enabled = true;
    bool m_pressed = false;
};

// A view's intrinsic size counts only when both sides are positive. Otherwise the size hint is
// used, and raised to at least 0 because Qt reports "no hint" as -1 by -1.
QSizeF contentSize(QWidget* widget)
{
    if (auto* view = dynamic_cast<View*>(widget)) {
        const QSizeF size = view->intrinsicContentSize();
        if (size.width() > 0 && size.height() > 0)
            return size;
    }
    return QSizeF(widget->sizeHint()).expandedTo(QSizeF(0, 0));
}

double naturalWidth(QWidget* widget)
{
    // Bar buttons are measured afresh each time: their current width is merely what the last
    // layout gave them, and would be out of date after a change of title or font.
    if (auto* button = dynamic_cast<BarButton*>(widget))
        return button->naturalWidth();
    // A custom view keeps the size it was given; one never sized (a widget starts at a
    // placeholder size) takes the size its content asks for.
    if (widget->testAttribute(Qt::WA_Resized) && widget->width() > 0)
        return widget->width();
    return contentSize(widget).width();
}

// Follows the rule for custom views in naturalWidth(): a size that was set wins over the size the
// content asks for.
double naturalHeight(QWidget* widget)
{
    if (widget->testAttribute(Qt::WA_Resized) && widget->height() > 0)
        return widget->height();
    return contentSize(widget).height();
}

} // namespace

// The appearance values are copied once, as starting values that the setters then change for this
// bar alone. The closing rebuild() creates the title label and the back button while there are no
// items yet.
NavigationBar::NavigationBar(QWidget* parent)
    : View(parent)
{
    const NavigationBarAppearance& appearance = Appearance::navigationBar();
    m_translucent = appearance.translucent;
    m_barTint = appearance.barTintColor;
    m_tint = appearance.tintColor;
    m_titleAttributes = appearance.titleTextAttributes;
    m_backImage = appearance.backIndicatorImage;
    setAccessibilityIdentifier(QStringLiteral("NavigationBar"));
    rebuild();
}

NavigationBar::~NavigationBar()
{
    // Title views and custom views belong to their items; hand them back before we go.
    for (const auto& widget : m_customViews) {
        // Qt deletes child widgets together with their parent, so a view still parented here would
        // be destroyed along with the bar. The check passes over views that are already gone.
        if (widget) {
            widget->hide();
            widget->setParent(nullptr);
        }
    }
    if (m_titleView) {
        m_titleView->hide();
        m_titleView->setParent(nullptr);
    }
}

QFont NavigationBar::defaultTitleFont()
{
    return Appearance::systemFont(17, QFont::DemiBold);
}

QFont NavigationBar::defaultButtonFont(bool bold)
{
    return Appearance::systemFont(17, bold ? QFont::DemiBold : QFont::Normal);
}

// Either item may be null. The old items are disconnected first, so an item no longer shown cannot
// trigger a rebuild, and setting the same item again does not connect it twice.
void NavigationBar::setItems(NavigationItem* top, NavigationItem* previous)
{
    if (m_top)
        disconnect(m_top, nullptr, this, nullptr);
    if (m_previous)
        disconnect(m_previous, nullptr, this, nullptr);
    m_top = top;
    m_previous = previous;
    if (m_top)
        connect(m_top, &NavigationItem::changed, this, &NavigationBar::rebuild);
    if (m_previous)
        connect(m_previous, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

// The inset pushes the row of buttons and the title down, while the background still covers the
// full height of the bar. The bar's own height is not changed here.
void NavigationBar::setContentTopInset(double inset)
{
    m_topInset = inset;
    setNeedsLayout();
    update();
}

// Transparency and background tint matter only to draw(), so a repaint is enough here.
void NavigationBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    update();
}

void NavigationBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    update();
}

// A fully opaque tint on a translucent bar is drawn at 0.94 opacity, which is about 240 of 255 and
// so matches the default colour below. A tint that already has some transparency keeps its own
// alpha.
QColor NavigationBar::barTintOrDefault() const
{
    if (m_barTint.isValid()) {
        QColor color = m_barTint;
        if (m_translucent && color.alpha() == 255)
            color.setAlphaF(0.94f);
        return color;
    }
    return m_translucent ? QColor(249, 249, 249, 240) : QColor(249, 249, 249);
}

// Buttons store their colours when they are configured, so a new tint reaches them only through a
// rebuild; a repaint would show the old colour.
void NavigationBar::setButtonTintColor(const QColor& color)
{
    m_tint = color;
    rebuild();
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes)
{
    m_titleAttributes = attributes;
    rebuild();
}

void NavigationBar::setBackIndicatorImage(const QIcon& image)
{
    m_backImage = image;
    rebuild();
}

void NavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    update();
}

void NavigationBar::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

bool NavigationBar::isBackButtonShown() const
{
    // isHidden() reflects only the button's own show or hide state, so the answer also holds while
    // the bar or its window is not on screen.
    return m_backButton && !m_backButton->isHidden();
}

// Gives keyboard or other callers the same effect as a tap. It returns false when there is nothing
// to press, including when the bar or a parent below the window is hidden.
bool NavigationBar::pressBackButton()
{
    if (!isBackButtonShown() || !isVisibleTo(window()) || !m_backAction)
        return false;
    const auto action = m_backAction; // the pop may rebuild the bar
    action();
    return true;
}

// An explicit back title is used at any length. Otherwise the previous item's title serves if it
// has 1 to 14 characters; with 15 or more, or none, it becomes "Back". Without a previous item the
// result is empty.
QString NavigationBar::backButtonTitle() const
{
    if (!m_previous)
        return {};
    if (!m_previous->backButtonTitle().isEmpty())
        return m_previous->backButtonTitle();
    const QString title = m_previous->title();
    // A long title would crowd the bar's own; the platform falls back to "Back".
    if (title.isEmpty() || title.size() > 14)
        return QStringLiteral("Back");
    return title;
}

// rebuild() sets the label even while a title view covers for it, so this gives the item's title
// in both cases, and in full even if it is drawn shortened.
QString NavigationBar::titleText() const
{
    return m_titleLabel ? static_cast<BarLabel*>(m_titleLabel)->text() : QString();
}

// A rebuild can start inside the tap of one of these very buttons, so they are deleted later
// rather than at once. Deletion waits for the event loop, hence the hiding, which takes them off
// the screen immediately. Custom views are only hidden, and rebuild() shows those that are still
// in use.
void NavigationBar::clearButtons()
{
    for (View* button : std::as_const(m_leftButtons))
        button->deleteLater();
    for (View* button : std::as_const(m_rightButtons))
        button->deleteLater();
    for (View* button : std::as_const(m_leftButtons))
        button->hide();
    for (View* button : std::as_const(m_rightButtons))
        button->hide();
    m_leftButtons.clear();
    m_rightButtons.clear();
    for (const auto& widget : std::as_const(m_customViews)) {
        if (widget)
            widget->hide();
    }
    m_customViews.clear();
}

View* NavigationBar::makeButton(BarButtonItem* item)
{
    // The button may outlive its item, since it is deleted late; the guarded pointer turns a tap
    // after the item's end into nothing.
    QPointer<BarButtonItem> guard(item);
    auto* button = new BarButton(this, [guard] {
        if (guard)
            guard->trigger();
    });
    const bool bold = item->style() == BarButtonItem::Style::done;
    const TextAttributes normal = item->titleTextAttributes(ControlState::normal);
    const TextAttributes highlighted = item->titleTextAttributes(ControlState::highlighted);
    const TextAttributes disabled = item->titleTextAttributes(ControlState::disabled);
    // The item's own tint comes before the bar's, and a text colour set in the title attributes
    // overrides both.
    const QColor tint = item->tintColor().isValid() ? item->tintColor() : buttonTintColor();
    const QFont font = normal.font.value_or(defaultButtonFont(bold));
    const QColor color = normal.foregroundColor.value_or(tint);
    // Without a highlighted colour of its own, the pressed state is the normal colour at 0.3
    // opacity. An explicit highlighted colour is used exactly as given.
    QColor pressed = highlighted.foregroundColor.value_or(color);
    if (!highlighted.foregroundColor)
        pressed.setAlphaF(0.3f);
    button->configure(item->title(), item->image(), false, font,
        item->isEnabled() ? color : disabled.foregroundColor.value_or(color), pressed, item->isEnabled());
    button->setAccessibilityIdentifier(item->accessibilityIdentifier());
    button->setProperty(barItemProperty, QVariant::fromValue<QObject*>(item));
    button->setAccessibilityLabel(item->title());
    Accessibility::setNameSource(button, item);
    // Needed because Qt leaves a child hidden when it is added to a parent that is already
    // visible.
    button->show();
    return button;
}

// The order matters: the focus is noted and parked before the old buttons go, the new ones are
// created and placed, and only then is the focus given back. The title label and the back button
// are created once and only reconfigured, so a focus on the back button needs no handing over.
void NavigationBar::rebuild()
{
    // The bar makes its buttons again whenever its item changes (a title, a button set again): one that holds the
    // focus hands it to the button made for the same item, so a change the screen makes meanwhile (an answer that
    // came in) never takes the keyboard's place away. Held by the bar while the old button goes, as Qt would give
    // it on to the next widget of its chain, anywhere on the screen.
    QPointer<BarButtonItem> focusedItem;
    if (QWidget* focused = QApplication::focusWidget()) {
        for (const QList<View*>* side : { &m_leftButtons, &m_rightButtons })
            for (View* button : *side)
                if (button == focused || button->isAncestorOf(focused))
                    focusedItem = qobject_cast<BarButtonItem*>(button->property(barItemProperty).value<QObject*>());
    }
    // Checked against the current top item: if the focused button's item is no longer in either
    // list, the bar does not take the focus at all.
    const bool itemStays = focusedItem && m_top
        && (m_top->leftBarButtonItems().contains(focusedItem.data())
            || m_top->rightBarButtonItems().contains(focusedItem.data()));
    if (itemStays)
        setFocus(Qt::OtherFocusReason);
    clearButtons();
    if (!m_titleLabel) {
        m_titleLabel = new BarLabel(this);
        m_titleLabel->setAccessibilityIdentifier(QStringLiteral("NavigationBar.title"));
    }
    if (!m_backButton) {
        m_backButton = new BarButton(this, [this] {
            // The action is read at the moment of the tap, so it can be set or replaced after the
            // button was made.
            if (m_backAction)
                m_backAction();
        });
        m_backButton->setAccessibilityIdentifier(QStringLiteral("NavigationBar.back"));
    }

    // Title or title view.
    QWidget* titleView = m_top ? m_top->titleView() : nullptr;
    if (m_titleView && m_titleView != titleView)
        m_titleView->hide();
    if (m_titleView != titleView) {
        // Another title view makes the remembered sizes meaningless. No widget has a size of -1 by
        // -1, so the next layout is sure to see a difference and take the new view's own size as
        // the wanted one.
        m_titleViewWanted = QSize();
        m_titleViewGiven = QSize(-1, -1);
    }
    m_titleView = titleView;
    const QFont titleFont = m_titleAttributes.font.value_or(defaultTitleFont());
    const QColor titleColor = m_titleAttributes.foregroundColor.value_or(Appearance::label());
    static_cast<BarLabel*>(m_titleLabel)->set(m_top ? m_top->title() : QString(), titleFont, titleColor);
    if (titleView) {
        titleView->setParent(this);
        titleView->show();
        m_titleLabel->hide();
    } else {
        m_titleLabel->show();
    }

    // Back button, unless left items replace it.
    const bool hasLeft = m_top && !m_top->leftBarButtonItems().isEmpty();
    // With left items present the back button shows only if the top item says that they supplement
    // it. An item that hides its back button wins in any case.
    const bool showBack
        = m_previous && m_top && !m_top->hidesBackButton() && (!hasLeft || m_top->leftItemsSupplementBackButton());
    const BarButtonItemAppearance& appearance = Appearance::barButtonItem();
    const TextAttributes backAttributes = appearance.attributes(ControlState::normal);
    QColor backColor = backAttributes.foregroundColor.value_or(buttonTintColor());
    QColor backPressed = appearance.attributes(ControlState::highlighted).foregroundColor.value_or(backColor);
    if (!appearance.attributes(ControlState::highlighted).foregroundColor)
        backPressed.setAlphaF(0.3f);
    static_cast<BarButton*>(m_backButton)
        ->configure(backButtonTitle(), m_backImage, true, backAttributes.font.value_or(defaultButtonFont(false)),
            backColor, backPressed, true);
    m_backButton->setVisible(showBack);

    if (m_top) {
        // Left items go before right ones, so m_customViews holds all left views followed by all
        // right ones. layoutSubviews() relies on this to find where the right ones start.
        for (BarButtonItem* item : m_top->leftBarButtonItems()) {
            if (QWidget* custom = item->customView()) {
                custom->setParent(this);
                custom->show();
                m_customViews.append(custom);
                continue;
            }
            m_leftButtons.append(makeButton(item));
        }
        for (BarButtonItem* item : m_top->rightBarButtonItems()) {
            if (QWidget* custom = item->customView()) {
                custom->setParent(this);
                custom->show();
                m_customViews.append(custom);
                continue;
            }
            m_rightButtons.append(makeButton(item));
        }
    }
    // Run directly rather than requested, so the new buttons have their frames before one of them
    // receives the focus.
    layoutSubviews();
    update();
    // If something else has taken the focus from the bar in the meantime, it is left there.
    if (itemStays && hasFocus()) {
        for (const QList<View*>* side : { &m_leftButtons, &m_rightButtons })
            for (View* button : *side)
                if (button->property(barItemProperty).value<QObject*>() == focusedItem.data() && button->isEnabled())
                    button->setFocus(Qt::OtherFocusReason);
    }
}

// Works inwards from both edges: `left` grows past the back button and the left items, `right`
// shrinks past the right items, and the title gets what remains between them.
void NavigationBar::layoutSubviews()
{
    const double rowTop = m_topInset;
    const double rowHeight = barHeight;
    const double width = this->width();
    double left = m_backButton && !m_backButton->isHidden() ? backMargin : sideMargin;
    if (m_backButton && !m_backButton->isHidden()) {
        // The back button may take at most a third of the bar, for instance 125 of 375; a longer
        // title is drawn with an ellipsis.
        const double w = std::min(naturalWidth(m_backButton), width / 3);
        m_backButton->setFrame(QRectF(left, rowTop, w, rowHeight));
        left += w + itemSpacing;
    }
    auto placeCustom = [&](QWidget* widget, double x, double w) {
        // A custom view taller than the row is cut down to the row's height, and a lower one is
        // centred in it.
        const double h = std::min<double>(rowHeight, naturalHeight(widget));
        widget->setGeometry(QRectF(x, rowTop + (rowHeight - h) / 2, w, h).toRect());
    };
    int customIndex = 0;
    const int leftCustomCount = m_top
        ? int(std::count_if(m_top->leftBarButtonItems().cbegin(), m_top->leftBarButtonItems().cend(),
            [](BarButtonItem* item) { return item->customView() != nullptr; }))
        : 0;
    int leftButton = 0;
    int rightButton = 0;
    if (m_top) {
        for (BarButtonItem* item : m_top->leftBarButtonItems()) {
            QWidget* widget
                = item->customView() ? m_customViews.value(customIndex++).data() : m_leftButtons.value(leftButton++);
            // value() yields null for an index past the end, and a custom view may have been
            // deleted by its owner; such an item takes up no space.
            if (!widget)
                continue;
            const double w = item->width() > 0 ? item->width() : naturalWidth(widget);
            if (item->customView())
                placeCustom(widget, left, w);
            else
                static_cast<View*>(widget)->setFrame(QRectF(left, rowTop, w, rowHeight));
            left += w + itemSpacing;
        }
    }
    // The first right item ends up outermost. On a bar 375 wide the edge starts at 359; an item 60
    // wide is placed at 299, and the next one must end at 291.
    double right = width - sideMargin;
    // Skips the left views in the shared list: with one custom view on the left, the first on the
    // right has index 1.
    customIndex = leftCustomCount;
    if (m_top) {
        for (BarButtonItem* item : m_top->rightBarButtonItems()) {
            QWidget* widget
                = item->customView() ? m_customViews.value(customIndex++).data() : m_rightButtons.value(rightButton++);
            if (!widget)
                continue;
            const double w = item->width() > 0 ? item->width() : naturalWidth(widget);
            right -= w;
            if (item->customView())
                placeCustom(widget, right, w);
            else
                static_cast<View*>(widget)->setFrame(QRectF(right, rowTop, w, rowHeight));
            right -= itemSpacing;
        }
    }
    // The title is centred on the bar, and moved off centre only as far as the buttons need.
    const double room = std::max(0.0, right - left);
    if (m_titleView) {
        // A size other than the one given last time means that the view was resized from outside,
        // and this becomes its wanted size. Otherwise the earlier wish stands: a view of 200
        // squeezed to 150 returns to 200 once there is room, instead of staying small.
        if (m_titleView->size() != m_titleViewGiven)
            m_titleViewWanted = m_titleView->size();
        QSize size = m_titleViewWanted;
        if (size.isEmpty())
            size = m_titleView->sizeHint();
        const double w = std::min<double>(size.width() > 0 ? size.width() : room, room);
        const double h = std::min<double>(size.height() > 0 ? size.height() : rowHeight, rowHeight);
        // The upper bound is never allowed below `left`, because std::clamp requires ordered
        // bounds. On a bar 375 wide, a view of 100 would sit at 137.5; if the left buttons reach
        // 160, it starts at 160.
        const double x = std::clamp(width / 2 - w / 2, left, std::max(left, right - w));
        m_titleView->setGeometry(QRectF(x, rowTop + (rowHeight - h) / 2, w, h).toRect());
        // Read back from the widget, since rounding to whole pixels or the view's own size limits
        // can make it differ from w by h. Comparing with the computed values would mistake that
        // for a resize from outside.
        m_titleViewGiven = m_titleView->size();
    }
    if (m_titleLabel) {
        // The extra 2 keeps rounding from shortening a title that fits. The label is placed even
        // while a title view hides it.
        const double natural = static_cast<BarLabel*>(m_titleLabel)->naturalWidth() + 2;
        const double w = std::min(natural, room);
        const double x = std::clamp(width / 2 - w / 2, left, std::max(left, right - w));
        m_titleLabel->setFrame(QRectF(x, rowTop, w, rowHeight));
    }
}

void NavigationBar::draw(QPainter& painter, const QRectF&)
{
    // A transparent bar paints neither background nor hairline; its buttons and title are child
    // widgets and still appear.
    if (m_transparent)
        return;
    painter.fillRect(QRectF(rect()), barTintOrDefault());
    if (!m_shadowHidden) {
        // A hairline: one device pixel where the screen allows.
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), Appearance::separator());
    }
}

} // namespace platform
