#pragma once

#include "platform/core/AttributedString.h"
#include "platform/ui/View.h"

#include <optional>

namespace platform {

// Read-only text: plain text with one font, colour and alignment, or attributed text. The text is centred
// vertically, cut to `numberOfLines` (0 = as many as needed) with an ellipsis where the line-break mode truncates,
// and, with adjustsFontSizeToFitWidth, shrunk down to minimumScaleFactor before anything is cut.
class Label : public View
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;

    QString text() const { return m_text.string(); }
    // Plain text takes the label's font, colour, alignment and line-break mode.
    void setText(const QString& text);
    AttributedString attributedText() const { return m_text; }
    // Attributed text keeps its own attributes; where a run sets none, the label's apply.
    void setAttributedText(const AttributedString& text);

    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(double scale);
    // A disabled label draws its text greyed.
    bool isLabelEnabled() const { return m_enabled; }
    void setLabelEnabled(bool enabled);
    // Extra space drawn around the text inside the bounds (text insets of padded labels).
    EdgeInsets textInsets() const { return m_insets; }
    void setTextInsets(const EdgeInsets& insets);

    // What is drawn inside the current bounds: the text after shrinking and truncation.
    AttributedString displayedText() const;
    // The font scale applied to fit (1 when none was needed).
    double actualScaleFactor() const;
    bool isTruncated() const;

    // The text as laid out in `width` (<= 0: unbounded) at full size, lines limited.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

    // Used by other controls that draw text the way a label does.
    struct Fitted
    {
        AttributedString text;
        double scale = 1;
        bool truncated = false;
        QSizeF size;
    };
    static Fitted fit(const AttributedString& text, const QSizeF& box, int numberOfLines, LineBreakMode mode,
        bool shrink, double minimumScale);
    static void drawFitted(QPainter& painter, const Fitted& fitted, const QRectF& rect);

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    AttributedString effectiveText() const;
    // The fitting of the current text and settings into `box`, worked out once per box: layout and
    // paint ask for it many times between two changes.
    const Fitted& fitted(const QSizeF& box, bool shrink, double minimumScale) const;
    const Fitted& fittedInBounds() const;
    // What is drawn changed (text, font, colour, lines, ...): the fittings worked out before are stale.
    void invalidateFitting();
    void changed();

    struct FitEntry
    {
        QSizeF box;
        bool shrink = false;
        double minimumScale = 0;
        Fitted fitted;
    };
    // A few boxes are asked for by turns (the bounds, the unbounded and the bounded measure).
    static constexpr int kFitEntries = 4;
    mutable std::optional<AttributedString> m_effective;
    mutable FitEntry m_fits[kFitEntries];
    mutable int m_fitCount = 0;
    mutable int m_nextFit = 0;

    AttributedString m_text;
    bool m_attributed = false;
    QFont m_font;
    QColor m_textColor;
    TextAlignment m_alignment = TextAlignment::Natural;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncateTail;
    bool m_adjustsFontSize = false;
    double m_minimumScale = 0;
    bool m_enabled = true;
    EdgeInsets m_insets;
};

} // namespace platform
