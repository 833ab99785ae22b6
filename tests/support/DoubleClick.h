#pragma once

// A double click on a button that makes something, as a hand gives it: both clicks at one place, the second
// press delivered as a display delivers the second of a pair. A local service answers well within a double
// click's interval, so the second click may come before the first one's answer or after it: a button that
// makes something must send one request in either case (`kDoubleClickPaces`, a table's rows).
#include "support/PostedWork.h"
#include "support/WindowInput.h"

#include <QTest>

#include <optional>

namespace uitest {

enum class DoubleClickPace {
    // Both clicks before the app runs anything of the first (a quick hand, a busy app).
    atOnce,
    // The second once the first click's request has been answered and its answer handled (a quick service).
    afterTheAnswer,
};

inline constexpr DoubleClickPace kDoubleClickPaces[] = { DoubleClickPace::atOnce, DoubleClickPace::afterTheAnswer };

inline const char* paceName(DoubleClickPace pace)
{
    return pace == DoubleClickPace::atOnce ? "at once" : "after the answer";
}

// A double click at `local` in `widget` (its centre when not given) at `pace`. The widget's place is taken
// before the first click: the second lands where the first did, whatever moved since.
inline void doubleClick(const QWidget* widget, DoubleClickPace pace, std::optional<QPointF> local = std::nullopt)
{
    QWindow* window = windowHandleOf(widget);
    const QPoint at = windowPoint(widget, local.value_or(QRectF(widget->rect()).center()));
    activateOnPress(window);
    if (pace == DoubleClickPace::atOnce) {
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        return;
    }
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    testsupport::runPostedSoFar();
    testsupport::waitUntilAnswersAreIn();
    // The second press within the interval of the first, at its place: the display's double click.
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

} // namespace uitest
