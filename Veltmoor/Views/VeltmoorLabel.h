#pragma once

#include "Veltmoor/Enums/TextStyle.h"
#include "platform/ui/Label.h"

#include <QColor>

// A label whose type is chosen by a weight and a point size. It applies its font and colour at every
// drawing pass, so a font or colour set through the plain label properties lasts until the next one.
class VeltmoorLabel : public platform::Label
{
    Q_OBJECT
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize)

public:
    explicit VeltmoorLabel(QWidget* parent = nullptr);

    TextStyle textWeight() const { return m_textWeight; }
    // Applies the weight at the current size at once.
    void setTextWeight(TextStyle weight);
    QColor fontColor() const { return m_fontColor; }
    // Applies the colour at once.
    void setFontColor(const QColor& color);
    double fontSize() const { return m_fontSize; }
    // Takes effect at the next drawing pass or weight assignment.
    void setFontSize(double size) { m_fontSize = size; }

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    TextStyle m_textWeight = TextStyle::light;
    QColor m_fontColor = Qt::black;
    double m_fontSize = 15;
};
