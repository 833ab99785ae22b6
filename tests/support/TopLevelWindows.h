#pragma once

// The app draws everything in its one top-level widget, the Screen: its windows, viewers, pages and questions are
// layers of it. A test that opens any of them checks that the display still shows exactly one window, as a
// viewer opened as a window of its own is a separate window the Screen cannot draw or take down.
#include <QApplication>
#include <QList>
#include <QWidget>

namespace testsupport {

// Every visible top-level widget on the display.
inline QList<QWidget*> visibleTopLevelWindows()
{
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.append(widget);
    return shown;
}

} // namespace testsupport
