#pragma once

#include "platform/core/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QPointF>

#include <optional>

class QApplication;

namespace platform {

enum class ControlState { normal, highlighted, disabled, selected };

// Titles of bars and buttons use the attributed-text attributes (font, foreground colour, kern).

// Defaults for every navigation bar made afterwards.
struct NavigationBarAppearance
{
    QColor tintColor; // bar button and back chevron colour; invalid = the system blue
    QColor barTintColor; // bar background; invalid = the translucent light default
    TextAttributes titleTextAttributes;
    QIcon backIndicatorImage; // null = a drawn chevron
    QIcon backIndicatorTransitionMaskImage;
    bool translucent = true;
};

// Defaults for every bar button item made afterwards.
struct BarButtonItemAppearance
{
    QColor tintColor;
    QHash<int, TextAttributes> titleTextAttributes; // by ControlState
    QPointF backButtonTitlePositionAdjustment;

    TextAttributes attributes(ControlState state) const { return titleTextAttributes.value(int(state)); }
    void setAttributes(ControlState state, const TextAttributes& attributes)
    {
        titleTextAttributes.insert(int(state), attributes);
    }
};

// App-wide look: the settings launch code makes once for every bar, button and text input,
// and the base style that makes widgets look like a phone app's rather than a desktop form's.
class Appearance
{
public:
    static NavigationBarAppearance& navigationBar();
    static BarButtonItemAppearance& barButtonItem();
    // Cursor and selection colour of text fields and text views; invalid = the system blue.
    static QColor& textFieldTintColor();
    static QColor& textViewTintColor();
    // Back to the defaults (tests).
    static void reset();

    // The platform's own colours.
    static QColor systemBlue() { return QColor(0, 122, 255); }
    static QColor systemBackground() { return QColor(255, 255, 255); }
    static QColor groupedBackground() { return QColor(242, 242, 247); }
    static QColor separator() { return QColor(60, 60, 67, 74); }
    static QColor label() { return QColor(0, 0, 0); }
    static QColor secondaryLabel() { return QColor(60, 60, 67, 153); }
    static QColor dimming() { return QColor(0, 0, 0, 102); }

    // The system sans font at a size in points, in a weight.
    static QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal);
    static QString systemFontFamily();

    // Fusion with a light palette, the system font at 17 for body text, no focus frames,
    // flat buttons. Call once, before the first widget.
    static void applyApplicationStyle(QApplication& application);
    static QString styleSheet();
};

} // namespace platform
