#pragma once

// What the tours of the main road share: a picture of the screen in the gallery, and typing into a
// field as a user does (a click into it, then the keys to the window).
#include "platform/ui/TextField.h"

#include "support/AccessibleTree.h"
#include "support/Gallery.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace tour {

inline void savePicture(QWidget* widget, const QString& name)
{
    testsupport::saveToGallery(widget, name);
}

// The screen as a screen reader reads it: every control named and pressable, every row reading its text, the
// screen naming itself and nothing under it showing.
inline void expectReadable(platform::Screen* screen, const QString& name)
{
    const QStringList found = accessibletree::findings(screen, name);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

inline void type(platform::TextField* field, const QString& text)
{
    ASSERT_TRUE(field);
    uitest::click(field);
    ASSERT_TRUE(field->isEditing());
    uitest::type(field, text);
    EXPECT_EQ(field->text(), text);
}

} // namespace tour
