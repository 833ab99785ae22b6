#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QList>

namespace platform {

class HorizontalPickerView;

class HorizontalPickerViewDataSource : public platform::Delegate
{
public:
    virtual ~HorizontalPickerViewDataSource() = default;
    virtual int numberOfItems(HorizontalPickerView* picker) = 0;
    virtual QString titleForItem(HorizontalPickerView* picker, int item) = 0;
};

class HorizontalPickerViewDelegate : public platform::Delegate
{
public:
    virtual ~HorizontalPickerViewDelegate() = default;
    // The user turned the strip to `item` (a drag that came to rest, or a tap on an item).
    virtual void didSelectItem(HorizontalPickerView* picker, int item) = 0;
};

// A strip of text items that scrolls sideways and keeps one item, the selected one, centred. The centred item
// is drawn in its own font and colour; in the wheel style the others shrink and fade with their distance from
// the centre as on a drum seen from the front, and the edge fade lets them disappear towards the sides.
// A drag settles on the item nearest the centre and reports it; a tap on an item turns to it.
class HorizontalPickerView : public View
{
    Q_OBJECT

public:
    enum class Style { flat, wheel };

    explicit HorizontalPickerView(QWidget* parent = nullptr);
    ~HorizontalPickerView() override;

    platform::DelegateRef<HorizontalPickerViewDataSource> dataSource;
    platform::DelegateRef<HorizontalPickerViewDelegate> delegate;

    QFont font;
    QFont highlightedFont;
    QColor textColor { 96, 96, 96, 128 };
    QColor highlightedTextColor { 96, 96, 96 };
    Style pickerViewStyle = Style::flat;
    bool maskDisabled = true;
    // Room between two items' texts.
    double interitemSpacing = 24;

    void reloadData();
    int numberOfItems() const { return int(m_titles.size()); }
    QString titleOfItem(int item) const { return m_titles.value(item); }
    // -1 while there are no items.
    int selectedItem() const { return m_selected; }
    // Turns to `item` without telling the delegate.
    void selectItem(int item, bool animated = false);
    // Where the centre of `item` lies now, in the view's coordinates.
    double itemCenterX(int item) const;
    int itemAt(double x) const;
    // A drag by `dx` points and release, as the mouse would do it.
    void drag(double dx);

    QSizeF intrinsicContentSize() const override;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void measure();
    // The content position that centres `item`.
    double offsetFor(int item) const;
    int nearestItem(double offset) const;
    void settle(bool notify);

    QStringList m_titles;
    QList<double> m_centres; // item centres along the content, from 0
    QList<double> m_widths;
    double m_offset = 0; // the content position at the view's centre
    int m_selected = -1;
    bool m_pressed = false;
    bool m_dragged = false;
    double m_pressX = 0;
    double m_pressOffset = 0;
};

} // namespace platform
