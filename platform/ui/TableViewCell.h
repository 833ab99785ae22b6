#pragma once

#include "platform/ui/View.h"

class QLabel;

namespace platform {

// A row of a table. Content goes into contentView(); the cell draws its selection, accessory and separator.
class TableViewCell : public View
{
    Q_OBJECT

public:
    enum class SelectionStyle { none, defaultStyle };
    enum class AccessoryType { none, disclosureIndicator, checkmark };

    explicit TableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    View* contentView() const { return m_contentView; }
    // Plain labels made on first use.
    QLabel* textLabel();
    QLabel* detailTextLabel();

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    AccessoryType accessoryType() const { return m_accessory; }
    void setAccessoryType(AccessoryType type);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& inset);
    // Drawn along the bottom edge by the table when its separators are on.
    bool showsSeparator() const { return m_showsSeparator; }
    void setShowsSeparator(bool shows);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);

    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }
    // Called by the table after the cell is handed over and whenever selection changes; subclasses may animate.
    virtual void setSelected(bool selected, bool animated);
    virtual void setHighlighted(bool highlighted, bool animated);

    // Called before a pooled cell is handed out again.
    virtual void prepareForReuse() { }

    // The horizontal slide of the content while swipe actions are shown (≤ 0).
    qreal swipeOffset() const { return m_swipeOffset; }
    void setSwipeOffset(qreal offset);

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    QString m_reuseIdentifier;
    View* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailLabel = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::defaultStyle;
    AccessoryType m_accessory = AccessoryType::none;
    EdgeInsets m_separatorInset { 0, 15, 0, 0 };
    bool m_showsSeparator = true;
    QColor m_separatorColor { 200, 199, 204 };
    bool m_selected = false;
    bool m_highlighted = false;
    qreal m_swipeOffset = 0;
};

} // namespace platform
