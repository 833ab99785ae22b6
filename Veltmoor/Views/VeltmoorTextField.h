#pragma once

#include "platform/ui/DecoratedTextField.h"

#include <QColor>

// A text field of the decorated style with a bar of settable thickness and colour just below it.
class VeltmoorTextField : public platform::DecoratedTextField
{
    Q_OBJECT

public:
    explicit VeltmoorTextField(const QRectF& frame = {}, QWidget* parent = nullptr);

    platform::View* bottomBar() const { return m_bottomBar; }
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

private:
    void placeBottomBar();

    platform::View* m_bottomBar;
    double m_bottomBarWeight = 0;
    QColor m_bottomBarColor = Qt::lightGray;
};
