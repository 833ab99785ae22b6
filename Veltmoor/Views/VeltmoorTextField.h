#pragma once

#include "platform/ui/DecoratedTextField.h"

#include <QColor>
#include <QPointer>

// A text field of the decorated style with a bar of settable thickness and colour just below it.
// The bar lies outside the field's bounds, where a widget cannot draw, so it is laid beside the field
// in the field's superview (in the field itself while it has none) and follows the field's moves.
class VeltmoorTextField : public platform::DecoratedTextField
{
    Q_OBJECT

public:
    explicit VeltmoorTextField(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~VeltmoorTextField() override;

    platform::View* bottomBar() const { return m_bottomBar; }
    // The bar's frame in the field's own coordinates.
    QRectF bottomBarFrame() const;
    double bottomBarWeight() const { return m_bottomBarWeight; }
    // Places the bar again and paints it in bottomBarColor.
    void setBottomBarWeight(double weight);
    QColor bottomBarColor() const { return m_bottomBarColor; }
    // Stored only: the colour shows at the next set of the weight.
    void setBottomBarColor(const QColor& color) { m_bottomBarColor = color; }

    // 5 points below the bounds, inset 5 points at each side, bottomBarWeight high.
    QRectF bottomBarRect(const QRectF& bounds) const;
    void updateBottomBar();

protected:
    void drawDecorations(const QRectF& rect) override;
    void moveEvent(QMoveEvent* event) override;
    void didMoveToSuperview() override;

private:
    void placeBottomBar();

    void attachBottomBar();

    platform::View* m_bottomBar;
    QPointer<platform::View> m_barGuard;
    bool m_barShown = false;
    double m_bottomBarWeight = 0;
    QColor m_bottomBarColor = Qt::lightGray;
};
