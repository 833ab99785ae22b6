/*
 * Keeps one process-wide set of appearance defaults and builds the base look of the application
 * from a font, a palette and a style sheet. The accessors hand out references into a single shared
 * object, so writing through one changes what later readers get without a separate store step.
 * That object and the application style are independent: applying the style reads none of the
 * stored tints. The font family is chosen once, and both the body font and later font requests
 * build on it.
 */
#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace platform {

namespace {
struct Settings
{
    NavigationBarAppearance navigationBar;
    BarButtonItemAppearance barButtonItem;
    QColor textFieldTint;
    QColor textViewTint;
};

// Built on the first call, so launch code can write to it without depending on static
// initialisation order.
Settings& settings()
{
    static Settings value;
    return value;
}
} // namespace

NavigationBarAppearance& Appearance::navigationBar()
{
    return settings().navigationBar;
}

BarButtonItemAppearance& Appearance::barButtonItem()
{
    return settings().barButtonItem;
}

QColor& Appearance::textFieldTintColor()
{
    return settings().textFieldTint;
}

QColor& Appearance::textViewTintColor()
{
    return settings().textViewTint;
}

// Assigns over the same object instead of replacing it, so references taken earlier stay valid and
// now read the defaults.
void Appearance::reset()
{
    settings() = Settings {};
}

QString Appearance::systemFontFamily()
{
    // Tried in order of preference: with Noto Sans and DejaVu Sans installed but not Inter, the
    // answer is Noto Sans. The result is kept for the process, so fonts added after the first call
    // don't change it.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* candidate : { "Inter", "Noto Sans", "DejaVu Sans" }) {
            if (families.contains(QLatin1String(candidate)))
                return QString::fromLatin1(candidate);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont Appearance::systemFont(double pointSize, QFont::Weight weight)
{
    // The size is rounded to whole pixels and held at 1 or more, because Qt rejects a pixel size
    // of zero: 16.6 gives 17 and 0.3 gives 1.
    QFont font(systemFontFamily());
    // Points of the phone are pixels of the Screen widget.
    font.setPixelSize(std::max(1, qRound(pointSize)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString Appearance::styleSheet()
{
    // Alpha in these rgba() values runs from 0 to 255, so 64 is about a quarter opaque.
    return QStringLiteral(R"(
QWidget { color: #000000; selection-background-color: rgba(0, 122, 255, 64); outline: none; }
QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox {
    background: #ffffff; border: 1px solid rgba(60, 60, 67, 40); border-radius: 8px; padding: 6px 8px;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border-color: rgba(0, 122, 255, 160); }
QPushButton, QToolButton { border: none; background: transparent; color: #007aff; padding: 6px 10px; }
QPushButton:pressed, QToolButton:pressed { color: rgba(0, 122, 255, 90); }
QPushButton:disabled, QToolButton:disabled { color: rgba(60, 60, 67, 76); }
QScrollBar:vertical { width: 3px; background: transparent; margin: 0; }
QScrollBar::handle:vertical { background: rgba(0, 0, 0, 90); border-radius: 1px; min-height: 24px; }
QScrollBar:horizontal { height: 3px; background: transparent; margin: 0; }
QScrollBar::handle:horizontal { background: rgba(0, 0, 0, 90); border-radius: 1px; min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page { width: 0; height: 0; background: none; }
)");
}

void Appearance::applyApplicationStyle(QApplication& application)
{
    // The factory returns null for a style it doesn't know, and the current style then stays. The
    // application takes ownership of the one it is given.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    QPalette palette;
    palette.setColor(QPalette::Window, systemBackground());
    palette.setColor(QPalette::WindowText, label());
    palette.setColor(QPalette::Base, systemBackground());
    palette.setColor(QPalette::AlternateBase, groupedBackground());
    palette.setColor(QPalette::Text, label());
    palette.setColor(QPalette::PlaceholderText, QColor(60, 60, 67, 76));
    palette.setColor(QPalette::Button, systemBackground());
    palette.setColor(QPalette::ButtonText, systemBlue());
    palette.setColor(QPalette::Highlight, systemBlue());
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Link, systemBlue());
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 255));
    palette.setColor(QPalette::ToolTipText, label());
    palette.setColor(QPalette::Mid, separator());
    // Setting a role without a group writes it for every group, so the disabled colours must come
    // after the general ones or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(60, 60, 67, 76));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(60, 60, 67, 76));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(60, 60, 67, 76));
    application.setPalette(palette);
    application.setFont(systemFont(17));
    application.setStyleSheet(styleSheet());
}

} // namespace platform
