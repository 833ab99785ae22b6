#pragma once

#include <QPointF>

class QWidget;

namespace platform {

// Where `widget`'s origin lies in `ancestor` once the frame animations running on it and on the views around it
// have ended: the place layout works from. mapTo() answers where it is drawn at this moment, which during a
// sliding presentation is a screen's height away from where it comes to rest. Falls back to mapTo() when
// `ancestor` does not hold `widget`.
QPointF restingPosition(const QWidget* widget, const QWidget* ancestor);

} // namespace platform
