#include "platform/ui/NavigationItem.h"

namespace platform {

NavigationItem::NavigationItem(QObject* parent)
    : QObject(parent)
{
}

NavigationItem::~NavigationItem()
{
    delete m_titleView.data();
}

void NavigationItem::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::setTitleView(QWidget* view)
{
    if (m_titleView == view)
        return;
    delete m_titleView.data();
    m_titleView = view;
    Q_EMIT changed();
}

void NavigationItem::adopt(const QList<BarButtonItem*>& items)
{
    for (BarButtonItem* item : items) {
        if (!item)
            continue;
        // Only a button without an owner is taken over. A screen that made its button as its own keeps it:
        // it takes the button off the bar and puts it back as its state changes, and a button deleted the
        // first time it was taken off would be gone for good.
        if (!item->parent())
            item->setParent(this);
        disconnect(item, &BarButtonItem::changed, this, nullptr);
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed);
        connect(item, &QObject::destroyed, this, [this, item] {
            m_left.removeAll(item);
            m_right.removeAll(item);
            Q_EMIT changed();
        });
    }
}

void NavigationItem::release(const QList<BarButtonItem*>& old, const QList<BarButtonItem*>& kept)
{
    for (BarButtonItem* item : old) {
        if (!item || kept.contains(item) || m_left.contains(item) || m_right.contains(item))
            continue;
        disconnect(item, nullptr, this, nullptr);
        if (item->parent() == this)
            item->deleteLater();
    }
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    setLeftBarButtonItems(item ? QList<BarButtonItem*> { item } : QList<BarButtonItem*> {});
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem*> { item } : QList<BarButtonItem*> {});
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem*>& items)
{
    const QList<BarButtonItem*> old = m_left;
    m_left.clear();
    for (BarButtonItem* item : items) {
        if (item)
            m_left.append(item);
    }
    adopt(m_left);
    release(old, m_left);
    Q_EMIT changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    const QList<BarButtonItem*> old = m_right;
    m_right.clear();
    for (BarButtonItem* item : items) {
        if (item)
            m_right.append(item);
    }
    adopt(m_right);
    release(old, m_right);
    Q_EMIT changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    Q_EMIT changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement)
{
    if (m_supplementBack == supplement)
        return;
    m_supplementBack = supplement;
    Q_EMIT changed();
}

void NavigationItem::setBackButtonTitle(const QString& title)
{
    if (m_backTitle == title)
        return;
    m_backTitle = title;
    Q_EMIT changed();
}

} // namespace platform
