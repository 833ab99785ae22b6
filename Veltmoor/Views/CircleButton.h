#pragma once

#include "platform/ui/View.h"

#include <QImage>

// The round icon button that floats over lists and forms.
class CircleButton : public platform::View
{
    Q_OBJECT
public:
    explicit CircleButton(const QRectF& frame, QWidget* parent = nullptr);

    // Draw a border in the icon colour when styled.
    bool border = false;

    QImage icon() const { return m_icon; }
    void setIcon(const QImage& icon);
    QColor iconColor() const { return m_iconColor; }

    // Rounds the corners, fills the background and tints the icon; with `border` set, also
    // outlines the button in the icon colour.
    void setupWithRadius(double radius, const QColor& backgroundColor, const QColor& iconColor, double borderWidth = 1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_icon;
    QColor m_iconColor = Qt::white;
};
