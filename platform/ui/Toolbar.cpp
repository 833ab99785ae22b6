/*
 * Shows bar button items in a row, each as a system button, as its own custom view or as an empty
 * space. setItems() builds one entry per item and connects the item's changed signal to refresh(),
 * which copies the item's state into its button and asks for a new layout. layoutSubviews() then
 * places the views from left to right and shares the spare width among the flexible spaces. Items
 * and views are held by QPointer, so entries whose item has been destroyed are skipped.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/Button.h"

#include <QPainter>

namespace platform {

namespace {
// Spaces are ordinary items marked with this dynamic property. An item without it reads as an
// empty string and is neither kind of space.
const char* spaceProperty = "platformToolbarSpace";
}

Toolbar::Toolbar(QWidget* parent)
    : View(parent)
{
    resize(320, int(barHeight));
}

Toolbar::~Toolbar() = default;

BarButtonItem* Toolbar::flexibleSpace(QObject* parent)
{
    auto* item = new BarButtonItem(parent);
    item->setProperty(spaceProperty, QStringLiteral("flexible"));
    return item;
}

BarButtonItem* Toolbar::fixedSpace(double width, QObject* parent)
{
    auto* item = new BarButtonItem(parent);
    item->setProperty(spaceProperty, QStringLiteral("fixed"));
    item->setWidth(width);
    return item;
}

bool Toolbar::isFlexibleSpace(const BarButtonItem* item)
{
    return item && item->property(spaceProperty).toString() == QLatin1String("flexible");
}

bool Toolbar::isFixedSpace(const BarButtonItem* item)
{
    return item && item->property(spaceProperty).toString() == QLatin1String("fixed");
}

QList<BarButtonItem*> Toolbar::items() const
{
    QList<BarButtonItem*> out;
    for (const Entry& e : m_entries)
        if (e.item)
            out.append(e.item);
    return out;
}

// Items missing from the new list are deleted; items in both lists are kept and only disconnected,
// otherwise a second connection would refresh them twice per change. Buttons are always rebuilt,
// while a custom view that still belongs to its item is left alive.
void Toolbar::setItems(const QList<BarButtonItem*>& items)
{
    for (const Entry& e : m_entries) {
        if (e.item && !items.contains(e.item.data())) {
            // A custom view belongs to its item: take it off the bar before the item goes.
            if (e.item->customView() && e.item->customView()->parentWidget() == this)
                e.item->customView()->setParent(nullptr);
            e.item->deleteLater();
        } else if (e.item) {
            e.item->disconnect(this);
        }
        if (e.view && (!e.item || e.view != e.item->customView()))
            e.view->deleteLater();
    }
    m_entries.clear();
    for (BarButtonItem* item : items) {
        if (!item)
            continue;
        item->setParent(this);
        Entry e { item, nullptr };
        if (item->customView()) {
            e.view = item->customView();
            e.view->setParent(this);
            // Qt hides a widget when its parent is set, so it must be shown again.
            e.view->show();
        } else if (!isFlexibleSpace(item) && !isFixedSpace(item)) {
            auto* button = new Button(Button::Type::system, this);
            // The button is deleted later than its entry is dropped, so the item may be gone when
            // it is tapped; the QPointer turns that tap into nothing.
            button->addTarget(ControlEvent::touchUpInside, [item = QPointer<BarButtonItem>(item)](Control*) {
                if (item)
                    item->trigger();
            });
            button->show();
            e.view = button;
        }
        // The entry must be in the list before refresh() runs, since refresh() finds the button by
        // searching the entries.
        m_entries.append(e);
        connect(item, &BarButtonItem::changed, this, [this, item] { refresh(item); });
        refresh(item);
    }
    setNeedsLayout();
}

// A space has no view to update, but the layout request at the end still applies its new width.
void Toolbar::refresh(BarButtonItem* item)
{
    for (const Entry& e : m_entries) {
        if (e.item != item)
            continue;
        if (auto* button = qobject_cast<Button*>(e.view.data())) {
            button->setTitle(item->title());
            QFont font = Appearance::systemFont(
                17, item->style() == BarButtonItem::Style::done ? QFont::DemiBold : QFont::Normal);
            // A font in the item's title attributes replaces the one chosen by style, so it is
            // looked up after the default is made.
            if (auto f = item->titleTextAttributes(ControlState::normal).font)
                font = *f;
            button->setTitleFont(font);
            if (auto c = item->titleTextAttributes(ControlState::normal).foregroundColor)
                button->setTitleColor(*c);
            if (auto c = item->titleTextAttributes(ControlState::disabled).foregroundColor)
                button->setTitleColor(*c, ControlState::disabled);
            const QIcon icon = item->image();
            button->setImage(icon.isNull() ? QImage() : icon.pixmap(QSize(24, 24), 2.0).toImage());
            if (item->tintColor().isValid())
                button->setTintColor(item->tintColor());
            button->setEnabled(item->isEnabled());
            button->setAccessibilityIdentifier(item->accessibilityIdentifier());
            const QSizeF s = button->sizeThatFits({});
            // The item's width is a minimum: a button that needs 50 gets 58 with the padding, or
            // 80 if the item asks for 80.
            button->resize(int(std::max(item->width(), s.width() + 8)), int(barHeight));
        }
    }
    setNeedsLayout();
}

QWidget* Toolbar::viewForItem(const BarButtonItem* item) const
{
    for (const Entry& e : m_entries)
        if (e.item == item)
            return e.view;
    return nullptr;
}

void Toolbar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    update();
}

void Toolbar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    update();
}

void Toolbar::layoutSubviews()
{
    const double margin = 8;
    double fixed = 0;
    int flexible = 0;
    for (const Entry& e : m_entries) {
        if (!e.item)
            continue;
        if (isFlexibleSpace(e.item))
            ++flexible;
        else if (isFixedSpace(e.item))
            fixed += e.item->width();
        else if (e.view)
            fixed += e.view->width();
    }
    // On a bar 320 wide with buttons of 50 and 60 around one flexible space, 320 - 16 - 110 leaves
    // 194, and the second button starts at 252 and ends at 312, at the margin. If the items don't
    // fit, the spaces shrink to 0 and the row runs on to the right.
    const double each = flexible ? std::max(0.0, width() - 2 * margin - fixed) / flexible : 0;
    double x = margin;
    for (const Entry& e : m_entries) {
        if (!e.item)
            continue;
        if (isFlexibleSpace(e.item)) {
            x += each;
        } else if (isFixedSpace(e.item)) {
            x += e.item->width();
        } else if (e.view) {
            const QSize s = e.view->size();
            // Only the position is cut to whole points; x keeps its fraction, so rounding does not
            // add up along the row.
            e.view->move(int(x), int((height() - s.height()) / 2));
            x += s.width();
        }
    }
}

void Toolbar::draw(QPainter& painter, const QRectF&)
{
    QColor bar = m_barTint.isValid() ? m_barTint : QColor(249, 249, 249);
    // Translucency affects the default colour alone; a tint that was set keeps its own alpha.
    if (m_translucent && !m_barTint.isValid())
        bar.setAlpha(240);
    painter.fillRect(bounds(), bar);
    painter.fillRect(QRectF(0, 0, width(), 0.5), QColor(0, 0, 0, 77));
}

QSizeF Toolbar::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width() > 0 ? size.width() : 320, barHeight);
}

QSizeF Toolbar::intrinsicContentSize() const
{
    return QSizeF(-1, barHeight);
}

} // namespace platform
