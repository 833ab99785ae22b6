#pragma once

#include "platform/ui/Appearance.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

// A button in a navigation bar: a title or an image (or a custom view), an action, a style.
// Text attributes and tint start from the Appearance settings at the time it is made.
class BarButtonItem : public QObject
{
    Q_OBJECT
public:
    enum class Style { plain, done };

    explicit BarButtonItem(QObject* parent = nullptr);
    BarButtonItem(const QString& title, Style style, std::function<void()> action, QObject* parent = nullptr);
    BarButtonItem(const QIcon& image, Style style, std::function<void()> action, QObject* parent = nullptr);
    // Shows `view` as is; the item takes it over (it is deleted with the item).
    explicit BarButtonItem(QWidget* customView, QObject* parent = nullptr);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon& image);
    Style style() const { return m_style; }
    void setStyle(Style style);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor& color);
    QWidget* customView() const { return m_customView; }
    void setCustomView(QWidget* view);
    TextAttributes titleTextAttributes(ControlState state) const { return m_attributes.value(int(state)); }
    void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);
    QString accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(const QString& identifier);
    double width() const { return m_width; }
    void setWidth(double width);

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // What a tap does: runs the action when enabled.
    void trigger();

Q_SIGNALS:
    void changed();
    void triggered();

private:
    void init();

    QString m_title;
    QIcon m_image;
    Style m_style = Style::plain;
    bool m_enabled = true;
    QColor m_tintColor;
    QPointer<QWidget> m_customView;
    QHash<int, TextAttributes> m_attributes;
    QString m_accessibilityIdentifier;
    double m_width = 0;
    std::function<void()> m_action;
};

} // namespace platform
