#pragma once

#include "platform/core/Text.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <QUrl>

#include <memory>
#include <optional>

class QPainter;

namespace platform {

namespace textlayout {
class Layout;
}

enum class TextAlignment { Natural, Left, Center, Right, Justified };

enum class LineBreakMode {
    WordWrap, // at word boundaries; a word longer than the line is broken anywhere
    CharWrap, // anywhere
    Clip, // one line per paragraph, cut at the edge
    TruncateHead, // one line per paragraph, "…" replaces what does not fit
    TruncateMiddle,
    TruncateTail,
};

enum class UnderlineStyle { None, Single, Thick, Double };

struct ParagraphStyle
{
    TextAlignment alignment = TextAlignment::Natural;
    double lineSpacing = 0; // extra space between the lines of a paragraph
    double lineHeightMultiple = 0; // 0 keeps the font's line height
    double paragraphSpacing = 0; // extra space after a paragraph
    double firstLineHeadIndent = 0;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// An image shown in the text where the text holds U+FFFC. `bounds` is relative to the baseline with y going up
// (a negative y lowers the image below the baseline); an empty size means the image's own size.
struct TextAttachment
{
    QImage image;
    QRectF bounds;

    QSizeF displaySize() const;
    friend bool operator==(const TextAttachment& a, const TextAttachment& b)
    {
        return a.bounds == b.bounds && a.image == b.image;
    }
};

enum class TextAttribute {
    Font,
    ForegroundColor,
    BackgroundColor,
    Kern,
    BaselineOffset,
    Underline,
    Strikethrough,
    Link,
    ParagraphStyle,
    Attachment,
};

// The attributes of one run; an unset field takes the default when drawn (the application font, black text,
// no background, no extra spacing, natural paragraph).
struct TextAttributes
{
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    std::optional<QColor> backgroundColor;
    std::optional<double> kern; // extra space after every character, in points
    std::optional<double> baselineOffset; // points, positive raises
    std::optional<UnderlineStyle> underline;
    std::optional<UnderlineStyle> strikethrough;
    std::optional<QUrl> link;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<TextAttachment> attachment;

    bool isEmpty() const;
    // The fields set in `other` replace those here; the rest stay.
    void merge(const TextAttributes& other);
    void remove(TextAttribute key);
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Text with attributes on runs of UTF-16 code units. Every range argument is clamped to the text, so no call
// fails; runs with equal attributes are kept merged, so runs() and effective ranges are always maximal.
class AttributedString
{
public:
    static constexpr char16_t attachmentCharacter = u'\uFFFC';

    struct Run
    {
        TextRange range;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});
    // One U+FFFC carrying the attachment (and `attributes`).
    static AttributedString fromAttachment(const TextAttachment& attachment, const TextAttributes& attributes = {});

    const QString& string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    void append(const QString& text, const TextAttributes& attributes = {});
    void append(const AttributedString& other);
    void insert(qsizetype index, const AttributedString& other);
    void insert(qsizetype index, const QString& text, const TextAttributes& attributes);
    // The new text takes the attributes of the first replaced unit (of the unit before, for an empty range).
    void replace(TextRange range, const QString& text);
    void replace(TextRange range, const AttributedString& other);
    void remove(TextRange range);

    void setAttributes(const TextAttributes& attributes, TextRange range);
    void addAttributes(const TextAttributes& attributes, TextRange range);
    void removeAttribute(TextAttribute key, TextRange range);

    // The attributes at a UTF-16 index and the whole run that shares them. Outside the text: empty attributes and
    // an empty range at the clamped index.
    TextAttributes attributesAt(qsizetype index, TextRange* effectiveRange = nullptr) const;
    // The runs, in order, clipped to `within` (the whole text by default).
    QList<Run> runs(std::optional<TextRange> within = std::nullopt) const;
    AttributedString substring(TextRange range) const;

    friend bool operator==(const AttributedString& a, const AttributedString& b)
    {
        return a.m_text == b.m_text && a.m_runs == b.m_runs;
    }

    // For Qt text layouts (labels): one format per run, with font, colours, letter spacing and decorations.
    QList<QTextLayout::FormatRange> formatRanges() const;

    // Lays the text out as draw() does and gives the size of what it covers. `maxWidth` <= 0 or huge means
    // unbounded; `wrap` false keeps each paragraph on one line; `usesFontLeading` adds each font's leading to every
    // line. Sizes are fractional, as measured.
    QSizeF layoutSize(double maxWidth, bool wrap = true, bool usesFontLeading = false) const;
    // Draws inside `rect` from its top-left corner, wrapping at its width and clipping to it.
    void draw(QPainter& painter, const QRectF& rect, bool usesFontLeading = false) const;

private:
    struct Segment
    {
        qsizetype length = 0;
        TextAttributes attributes;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    TextRange clamp(TextRange range) const;
    // Makes a run boundary at `pos` and returns the index of the segment that starts there (size() at the end).
    qsizetype splitAt(qsizetype pos);
    void coalesce();
    template<typename F> void modifyRange(TextRange range, F change);

    struct KeptLayout;
    // The layout of the last draw(), made again only when what it was made from has changed. Copies share it
    // until they change.
    const textlayout::Layout& laidOutToDraw(double width, bool usesFontLeading) const;

    QString m_text;
    QList<Segment> m_runs; // lengths add up to m_text.size(); none empty; neighbours differ
    mutable std::shared_ptr<const KeptLayout> m_keptLayout;
};

} // namespace platform
