#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>

// Whether the dim layer is laid over the screen or taken away.
enum class Direction { in, out };

// A screen that darkens itself while a panel (the sharing sheet) is presented over it. The adopter
// keeps `isDim` and moves it right after each call of dim().
class Dimmable
{
public:
    virtual ~Dimmable() = default;

    virtual double dimSpeed() const = 0;
    virtual double dimLevel() const = 0;
    // The view to dim; a screen answers its root view. Without one, dim() does nothing.
    virtual platform::View* view() = 0;
    virtual bool isDim() const = 0;
    virtual void setIsDim(bool dim) = 0;

    // In: lays a layer over view() at alpha 0 (a dark blur, or a plain layer of `color` when the
    // device asks for reduced transparency) and fades it to `alpha` over `speed` seconds. Out: fades
    // that same layer to `alpha` and removes it, whatever was added over it meanwhile.
    void dim(Direction direction, const QColor& color = Qt::black, double alpha = 0, double speed = 0);

    // The layer now over the view (fading in, shown or fading out), if any.
    platform::View* dimView() const { return m_dimView.data(); }

private:
    QPointer<platform::View> m_dimView;
};
