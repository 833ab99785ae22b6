#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

namespace platform {

class Button;

// A bar of items from left to right: titles, images and custom views from bar button items, with fixed and
// flexible spaces between them (flexible spaces share what is left). Used as a text input's accessory bar.
class Toolbar : public View
{
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;

    // Spacer items; the toolbar that shows them does not own them until setItems.
    static BarButtonItem* flexibleSpace(QObject* parent = nullptr);
    static BarButtonItem* fixedSpace(double width, QObject* parent = nullptr);
    static bool isFlexibleSpace(const BarButtonItem* item);
    static bool isFixedSpace(const BarButtonItem* item);

    QList<BarButtonItem*> items() const;
    // The toolbar takes the items over.
    void setItems(const QList<BarButtonItem*>& items);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    // The widget that shows an item (a button, or the item's custom view); null for spaces.
    QWidget* viewForItem(const BarButtonItem* item) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override { return QSize(320, 44); }

    static constexpr double barHeight = 44;

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    void rebuild();
    void refresh(BarButtonItem* item);

    struct Entry
    {
        QPointer<BarButtonItem> item;
        QPointer<QWidget> view;
    };
    QList<Entry> m_entries;
    QColor m_barTint;
    bool m_translucent = true;
};

} // namespace platform
