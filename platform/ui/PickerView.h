#pragma once

#include "platform/ui/Delegate.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/View.h"

#include <QList>

#include <optional>

namespace platform {

class PickerView;

class PickerViewDataSource : public platform::Delegate
{
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView* picker) = 0;
    virtual int numberOfRows(PickerView* picker, int component) = 0;
};

// Titles and sizes of the rows, and the news of a selection made by the user.
class PickerViewDelegate : public platform::Delegate
{
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView*, int /*row*/, int /*component*/) { return {}; }
    // When given, used in place of the title.
    virtual std::optional<AttributedString> attributedTitleForRow(PickerView*, int /*row*/, int /*component*/)
    {
        return std::nullopt;
    }
    virtual double rowHeight(PickerView*, int /*component*/) { return 32; }
    // 0 = share the width left over equally.
    virtual double widthForComponent(PickerView*, int /*component*/) { return 0; }
    virtual void didSelectRow(PickerView*, int /*row*/, int /*component*/) { }
};

// Spinning wheels, one per component, whose rows come from a data source. Dragging or turning the mouse wheel
// spins a wheel, which settles on the nearest row and reports it; a tap on a row above or below the selection
// turns to it. A wrapping wheel is endless: past its last row comes the first again.
class PickerView : public View
{
    Q_OBJECT

public:
    explicit PickerView(QWidget* parent = nullptr);
    ~PickerView() override;

    PickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate* delegate);

    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRows(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);

    // -1 when the component has no rows.
    int selectedRow(int component) const;
    // Turns the wheel to `row` without telling the delegate.
    void selectRow(int row, int component, bool animated = false);

    bool wraps(int component) const;
    void setWraps(bool wraps, int component = -1); // -1: every component
    double rowHeight(int component) const;
    QRectF componentRect(int component) const;
    // Where the wheel stands now, in rows (fractional while it moves; unbounded on a wrapping wheel).
    double position(int component) const;
    bool isSpinning() const;

    // A drag of the wheel by `rows` (positive spins towards later rows), then release; as the mouse would.
    void spin(int component, double rows);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

    static constexpr double defaultHeight = 216;

Q_SIGNALS:
    void rowSelected(int row, int component);

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Wheel
    {
        int rows = 0;
        double position = 0;
        int selected = 0;
        bool wraps = false;
        AnimationClock::Id ticker = 0;
    };
    int componentAt(const QPointF& point) const;
    int rowFor(const Wheel& wheel, double position) const;
    double clampPosition(const Wheel& wheel, double position) const;
    void settle(int component, double target, bool animated, bool notify);
    void finishSettle(int component, bool notify);
    AttributedString titleFor(int row, int component) const;

    platform::DelegateRef<PickerViewDataSource> m_dataSource;
    platform::DelegateRef<PickerViewDelegate> m_delegate;
    QList<Wheel> m_wheels;
    QList<bool> m_wrapSetting;
    bool m_wrapAll = false;
    int m_dragComponent = -1;
    QPointF m_pressPoint;
    double m_pressPosition = 0;
    bool m_dragged = false;
};

} // namespace platform
