#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

#include "platform/ui/IndexPath.h"

namespace platform {

// One button revealed by swiping a table row sideways.
struct SwipeAction
{
    enum class Style { normal, destructive };
    // `done(true)` closes the row after the handler did its work; `done(false)` leaves it open.
    using Handler = std::function<void(const SwipeAction&, IndexPath, std::function<void(bool)> done)>;

    Style style = Style::normal;
    QString title;
    QColor backgroundColor; // invalid: grey, or red when destructive
    QImage patternImage; // tiled over the background when set
    qreal width = 0; // 0: from the title
    Handler handler;

    QColor effectiveBackground() const
    {
        if (backgroundColor.isValid())
            return backgroundColor;
        return style == Style::destructive ? QColor(255, 59, 48) : QColor(199, 199, 204);
    }
};

} // namespace platform
