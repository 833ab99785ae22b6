/*
 * Keeps the state of one bar button and tells listeners when it alters: the setters here store a
 * value and emit changed(), while trigger() turns a tap into triggered() followed by the stored
 * action. Every constructor ends in init(), which takes the tint and title attributes from the
 * shared appearance, so an item keeps the look that was current when it was made. A custom view
 * belongs to the item, which deletes it on replacement or on its own destruction.
 */
#include "platform/ui/BarButtonItem.h"

namespace platform {

BarButtonItem::BarButtonItem(QObject* parent)
    : QObject(parent)
{
    init();
}

BarButtonItem::BarButtonItem(const QString& title, Style style, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_title(title)
    , m_style(style)
    , m_action(std::move(action))
{
    init();
}

BarButtonItem::BarButtonItem(const QIcon& image, Style style, std::function<void()> action, QObject* parent)
    : QObject(parent)
    , m_image(image)
    , m_style(style)
    , m_action(std::move(action))
{
    init();
}

BarButtonItem::BarButtonItem(QWidget* customView, QObject* parent)
    : QObject(parent)
    , m_customView(customView)
{
    init();
}

BarButtonItem::~BarButtonItem()
{
    // The QPointer reads null once the view has been destroyed elsewhere, for instance by a parent
    // widget, and the delete then does nothing.
    delete m_customView.data();
}

void BarButtonItem::init()
{
    const BarButtonItemAppearance& appearance = Appearance::barButtonItem();
    m_tintColor = appearance.tintColor;
    m_attributes = appearance.titleTextAttributes;
}

void BarButtonItem::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void BarButtonItem::setImage(const QIcon& image)
{
    // QIcon has no equality operator, so setting the same icon again still emits changed().
    m_image = image;
    Q_EMIT changed();
}

void BarButtonItem::setStyle(Style style)
{
    if (m_style == style)
        return;
    m_style = style;
    Q_EMIT changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void BarButtonItem::setTintColor(const QColor& color)
{
    m_tintColor = color;
    Q_EMIT changed();
}

void BarButtonItem::setCustomView(QWidget* view)
{
    // Without this check, passing the current view again would delete it and then store the
    // dangling pointer.
    if (m_customView == view)
        return;
    delete m_customView.data();
    m_customView = view;
    Q_EMIT changed();
}

void BarButtonItem::setTitleTextAttributes(const TextAttributes& attributes, ControlState state)
{
    m_attributes.insert(int(state), attributes);
    Q_EMIT changed();
}

void BarButtonItem::setAccessibilityIdentifier(const QString& identifier)
{
    m_accessibilityIdentifier = identifier;
    Q_EMIT changed();
}

void BarButtonItem::setWidth(double width)
{
    m_width = width;
    Q_EMIT changed();
}

void BarButtonItem::trigger()
{
    if (!m_enabled)
        return;
    Q_EMIT triggered();
    if (m_action) {
        const auto action = m_action; // the action may replace itself
        action();
    }
}

} // namespace platform
