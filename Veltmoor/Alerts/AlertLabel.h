#pragma once

#include "platform/core/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QLabel>

// The title and message of an alert: centred, as many lines as the text needs at the width it is given. It
// draws its attributed text itself; the label's font and colour fill in what the text's runs leave unset.
class AlertLabel : public QLabel
{
    Q_OBJECT

public:
    explicit AlertLabel(QWidget* parent = nullptr);

    platform::AttributedString attributedText() const { return m_text; }
    void setAttributedText(const platform::AttributedString& text);
    void clear();

    QFont labelFont() const { return m_font; }
    void setLabelFont(const QFont& font);
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);

    // The text as drawn: the label's font, colour and centring under the text's own attributes.
    platform::AttributedString effectiveText() const;
    // Height of the text wrapped at `width` (0 for no text).
    double textHeight(double width) const;
    // Distance from the top to the first baseline, and from the bottom up to the last.
    double firstBaselineOffset() const;
    double lastBaselineInset() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::AttributedString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
};
