/*
 * Settles a widget, then grabs it into a picture file; a missing widget or a failed save is
 * recorded as a test failure without throwing.
 */
#include "support/Gallery.h"

#include "support/TestSupport.h"

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

void saveToGallery(QWidget* widget, const QString& name, const Settling& how)
{
    if (!widget) {
        ADD_FAILURE() << "no view to save as " << qPrintable(name);
        return;
    }
    // Copied because the caller's settings are const.
    Settling settling = how;
    if (!settling.layout)
        settling.layout = widget;
    settle(settling);
    const QString path = galleryFolder() + name;
    EXPECT_TRUE(widget->grab().save(path)) << qPrintable(path);
}

} // namespace testsupport
