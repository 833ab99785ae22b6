#include "platform/core/AttributedString.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace platform {

QSizeF TextAttachment::displaySize() const
{
    if (!bounds.size().isEmpty())
        return bounds.size();
    return image.isNull() ? QSizeF() : QSizeF(image.size()) / std::max<qreal>(image.devicePixelRatio(), 1.0);
}

// --- TextAttributes ---

bool TextAttributes::isEmpty() const
{
    return *this == TextAttributes();
}

void TextAttributes::merge(const TextAttributes& other)
{
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs)
            mine = theirs;
    };
    take(font, other.font);
    take(foregroundColor, other.foregroundColor);
    take(backgroundColor, other.backgroundColor);
    take(kern, other.kern);
    take(baselineOffset, other.baselineOffset);
    take(underline, other.underline);
    take(strikethrough, other.strikethrough);
    take(link, other.link);
    take(paragraphStyle, other.paragraphStyle);
    take(attachment, other.attachment);
}

void TextAttributes::remove(TextAttribute key)
{
    switch (key) {
    case TextAttribute::Font:
        font.reset();
        break;
    case TextAttribute::ForegroundColor:
        foregroundColor.reset();
        break;
    case TextAttribute::BackgroundColor:
        backgroundColor.reset();
        break;
    case TextAttribute::Kern:
        kern.reset();
        break;
    case TextAttribute::BaselineOffset:
        baselineOffset.reset();
        break;
    case TextAttribute::Underline:
        underline.reset();
        break;
    case TextAttribute::Strikethrough:
        strikethrough.reset();
        break;
    case TextAttribute::Link:
        link.reset();
        break;
    case TextAttribute::ParagraphStyle:
        paragraphStyle.reset();
        break;
    case TextAttribute::Attachment:
        attachment.reset();
        break;
    }
}

// --- Editing ---

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
    : m_text(text)
{
    if (!text.isEmpty())
        m_runs.append({ text.size(), attributes });
}

AttributedString AttributedString::fromAttachment(const TextAttachment& attachment, const TextAttributes& attributes)
{
    TextAttributes withAttachment = attributes;
    withAttachment.attachment = attachment;
    return AttributedString(QString(QChar(attachmentCharacter)), withAttachment);
}

TextRange AttributedString::clamp(TextRange range) const
{
    // The part of the range that lies in the text (computed so that no sum can overflow).
    const qsizetype size = m_text.size();
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, size);
    qsizetype end = start;
    if (range.length > 0 && range.location < size)
        end = range.location >= 0 ? range.location + std::min(range.length, size - range.location)
                                  : std::clamp<qsizetype>(range.location + range.length, 0, size);
    end = std::clamp<qsizetype>(end, start, size);
    return { start, end - start };
}

qsizetype AttributedString::splitAt(qsizetype pos)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        const qsizetype end = start + m_runs[i].length;
        if (pos == start)
            return i;
        if (pos < end) {
            Segment tail { end - pos, m_runs[i].attributes };
            m_runs[i].length = pos - start;
            m_runs.insert(i + 1, tail);
            return i + 1;
        }
        start = end;
    }
    return m_runs.size();
}

void AttributedString::coalesce()
{
    QList<Segment> merged;
    merged.reserve(m_runs.size());
    for (Segment& s : m_runs) {
        if (s.length <= 0)
            continue;
        if (!merged.isEmpty() && merged.last().attributes == s.attributes)
            merged.last().length += s.length;
        else
            merged.append(std::move(s));
    }
    m_runs = std::move(merged);
}

template<typename F> void AttributedString::modifyRange(TextRange range, F change)
{
    range = clamp(range);
    if (range.length == 0)
        return;
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    for (qsizetype i = first; i < last; ++i)
        change(m_runs[i].attributes);
    coalesce();
}

void AttributedString::replace(TextRange range, const AttributedString& other)
{
    range = clamp(range);
    const qsizetype first = splitAt(range.location);
    const qsizetype last = splitAt(range.end());
    m_runs.remove(first, last - first);
    for (qsizetype i = 0; i < other.m_runs.size(); ++i)
        m_runs.insert(first + i, other.m_runs[i]);
    m_text.replace(range.location, range.length, other.m_text);
    coalesce();
}

void AttributedString::replace(TextRange range, const QString& text)
{
    range = clamp(range);
    TextAttributes attributes;
    if (range.length > 0)
        attributes = attributesAt(range.location);
    else if (range.location > 0)
        attributes = attributesAt(range.location - 1);
    else if (!m_text.isEmpty())
        attributes = attributesAt(0);
    replace(range, AttributedString(text, attributes));
}

void AttributedString::append(const QString& text, const TextAttributes& attributes)
{
    append(AttributedString(text, attributes));
}

void AttributedString::append(const AttributedString& other)
{
    replace(TextRange { m_text.size(), 0 }, other);
}

void AttributedString::insert(qsizetype index, const AttributedString& other)
{
    replace(TextRange { index, 0 }, other);
}

void AttributedString::insert(qsizetype index, const QString& text, const TextAttributes& attributes)
{
    replace(TextRange { index, 0 }, AttributedString(text, attributes));
}

void AttributedString::remove(TextRange range)
{
    replace(range, AttributedString());
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range)
{
    modifyRange(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range)
{
    modifyRange(range, [&](TextAttributes& a) { a.merge(attributes); });
}

void AttributedString::removeAttribute(TextAttribute key, TextRange range)
{
    modifyRange(range, [&](TextAttributes& a) { a.remove(key); });
}

// --- Reading ---

TextAttributes AttributedString::attributesAt(qsizetype index, TextRange* effectiveRange) const
{
    qsizetype start = 0;
    if (index >= 0) {
        for (const Segment& s : m_runs) {
            if (index < start + s.length) {
                if (effectiveRange)
                    *effectiveRange = { start, s.length };
                return s.attributes;
            }
            start += s.length;
        }
    }
    if (effectiveRange)
        *effectiveRange = { std::clamp<qsizetype>(index, 0, m_text.size()), 0 };
    return {};
}

QList<AttributedString::Run> AttributedString::runs(std::optional<TextRange> within) const
{
    const TextRange limit = clamp(within.value_or(TextRange { 0, m_text.size() }));
    QList<Run> result;
    qsizetype start = 0;
    for (const Segment& s : m_runs) {
        const qsizetype from = std::max(start, limit.location);
        const qsizetype to = std::min(start + s.length, limit.end());
        if (from < to)
            result.append({ { from, to - from }, s.attributes });
        start += s.length;
    }
    return result;
}

AttributedString AttributedString::substring(TextRange range) const
{
    range = clamp(range);
    AttributedString result;
    result.m_text = m_text.mid(range.location, range.length);
    for (const Run& r : runs(range))
        result.m_runs.append({ r.range.length, r.attributes });
    return result;
}

// --- Qt formats ---

namespace {

QFont effectiveFont(const TextAttributes& a)
{
    QFont font = a.font.value_or(QGuiApplication::font());
    if (a.kern && *a.kern != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *a.kern);
    return font;
}

QTextCharFormat charFormat(const TextAttributes& a)
{
    QTextCharFormat format;
    format.setFont(effectiveFont(a), QTextCharFormat::FontPropertiesAll);
    if (a.foregroundColor)
        format.setForeground(*a.foregroundColor);
    if (a.backgroundColor)
        format.setBackground(*a.backgroundColor);
    if (a.underline && *a.underline != UnderlineStyle::None)
        format.setFontUnderline(true);
    if (a.strikethrough && *a.strikethrough != UnderlineStyle::None)
        format.setFontStrikeOut(true);
    if (a.link) {
        format.setAnchor(true);
        format.setAnchorHref(a.link->toString());
    }
    if (a.baselineOffset && *a.baselineOffset != 0) {
        // Qt's offset is a percentage of the font's height.
        const qreal height = QFontMetricsF(format.font()).height();
        if (height > 0)
            format.setBaselineOffset(*a.baselineOffset / height * 100.0);
    }
    return format;
}

} // namespace

QList<QTextLayout::FormatRange> AttributedString::formatRanges() const
{
    QList<QTextLayout::FormatRange> result;
    for (const Run& r : runs())
        result.append({ int(r.range.location), int(r.range.length), charFormat(r.attributes) });
    return result;
}

// --- Layout ---

namespace {

bool isParagraphBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Wider than any screen, yet well inside the range of Qt's fixed-point layout units.
constexpr double unboundedWidth = 1e6;

} // namespace

// Named, so that a string can keep what it laid out last.
namespace textlayout {

struct LineBox
{
    int paragraph = 0;
    int line = 0; // index in the paragraph's QTextLayout
    double top = 0;
    double height = 0;
    double baseline = 0; // from the top of the text
    double width = 0;
};

// One laid-out text: a QTextLayout per paragraph (Qt lays out a paragraph at a time) and the line boxes we
// stacked from them, so that drawing and measuring share one geometry.
class Layout
{
public:
    struct Paragraph
    {
        AttributedString source; // with truncation applied
        qsizetype start = 0; // offset in the whole text
        ParagraphStyle style;
        std::unique_ptr<QTextLayout> layout;
    };

    Layout(const AttributedString& text, double maxWidth, bool wrap, bool usesFontLeading);

    std::vector<Paragraph> paragraphs;
    std::vector<LineBox> lines;
    QSizeF size { 0, 0 };

private:
    static std::unique_ptr<QTextLayout> makeLayout(
        const AttributedString& source, const ParagraphStyle& style, double width, bool wrap);
    static double naturalWidth(const AttributedString& source, const ParagraphStyle& style);
    static AttributedString truncated(const AttributedString& source, const ParagraphStyle& style, double maxWidth);
};

std::unique_ptr<QTextLayout> Layout::makeLayout(
    const AttributedString& source, const ParagraphStyle& style, double width, bool wrap)
{
    QString text = source.string();
    // A text in one run, with no attachment and no raised baseline, is laid out in the layout's own font
    // alone: the run's colours, decorations and link change nothing of where the glyphs go (they are drawn
    // from the runs), and a format for it cost as much as the shaping of a short title.
    const auto runs = source.runs();
    const bool plain = runs.size() == 1 && runs.front().range.location == 0
        && runs.front().range.length == text.size() && !text.contains(QChar(AttributedString::attachmentCharacter))
        && (!runs.front().attributes.baselineOffset || *runs.front().attributes.baselineOffset == 0);
    // An attachment needs room the width of its image: a no-break space stretched by letter spacing holds it.
    QList<QTextLayout::FormatRange> formats = plain ? QList<QTextLayout::FormatRange>() : source.formatRanges();
    QList<QTextLayout::FormatRange> stretches; // later ranges win where they overlap
    for (const QTextLayout::FormatRange& f : std::as_const(formats)) {
        for (int i = f.start; i < f.start + f.length; ++i) {
            if (text.at(i) != QChar(AttributedString::attachmentCharacter))
                continue;
            const TextAttributes a = source.attributesAt(i);
            text[i] = QChar::Nbsp;
            if (a.attachment) {
                // Split this unit into its own format so the stretch applies to it alone.
                QTextCharFormat stretched = f.format;
                QFont font = stretched.font();
                font.setLetterSpacing(QFont::AbsoluteSpacing,
                    a.attachment->displaySize().width() - QFontMetricsF(font).horizontalAdvance(QChar::Nbsp));
                stretched.setFont(font, QTextCharFormat::FontPropertiesAll);
                stretches.append({ i, 1, stretched });
            }
        }
    }
    formats += stretches;
    auto layout = std::make_unique<QTextLayout>(text, effectiveFont(source.attributesAt(0)));
    if (!plain)
        layout->setFormats(formats);
    QTextOption option;
    switch (style.alignment) {
    case TextAlignment::Natural:
        option.setAlignment(Qt::AlignLeading);
        break;
    case TextAlignment::Left:
        option.setAlignment(Qt::AlignLeft);
        break;
    case TextAlignment::Center:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case TextAlignment::Right:
        option.setAlignment(Qt::AlignRight);
        break;
    case TextAlignment::Justified:
        option.setAlignment(Qt::AlignJustify);
        break;
    }
    const bool multiLine
        = wrap && (style.lineBreakMode == LineBreakMode::WordWrap || style.lineBreakMode == LineBreakMode::CharWrap);
    if (!multiLine)
        option.setWrapMode(QTextOption::NoWrap);
    else if (style.lineBreakMode == LineBreakMode::CharWrap)
        option.setWrapMode(QTextOption::WrapAnywhere);
    else
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    bool first = true;
    while (true) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        const double indent = first ? style.firstLineHeadIndent : 0;
        line.setLineWidth(std::max(1.0, width - indent));
        line.setPosition(QPointF(indent, 0));
        first = false;
    }
    layout->endLayout();
    return layout;
}

double Layout::naturalWidth(const AttributedString& source, const ParagraphStyle& style)
{
    const auto layout = makeLayout(source, style, unboundedWidth, false);
    return layout->lineCount() > 0 ? layout->lineAt(0).naturalTextWidth() : 0;
}

AttributedString Layout::truncated(const AttributedString& source, const ParagraphStyle& style, double maxWidth)
{
    if (naturalWidth(source, style) <= maxWidth)
        return source;
    const QStringList chars = text::graphemes(source.string());
    QList<qsizetype> offsets { 0 };
    for (const QString& c : chars)
        offsets.append(offsets.last() + c.size());
    const qsizetype total = source.length();
    // Keep `kept` characters in all and put the ellipsis, in the attributes of its neighbour, where text went.
    auto candidate = [&](int kept) {
        AttributedString result;
        switch (style.lineBreakMode) {
        case LineBreakMode::TruncateHead: {
            const qsizetype from = offsets[chars.size() - kept];
            result.append(QStringLiteral("\u2026"), source.attributesAt(from < total ? from : 0));
            result.append(source.substring({ from, total - from }));
            break;
        }
        case LineBreakMode::TruncateMiddle: {
            const int headCount = (kept + 1) / 2;
            const qsizetype head = offsets[headCount];
            const qsizetype tail = offsets[chars.size() - (kept - headCount)];
            result = source.substring({ 0, head });
            result.append(QStringLiteral("\u2026"), source.attributesAt(head));
            result.append(source.substring({ tail, total - tail }));
            break;
        }
        default: {
            const qsizetype head = offsets[kept];
            result = source.substring({ 0, head });
            result.append(QStringLiteral("\u2026"), source.attributesAt(head > 0 ? head - 1 : 0));
            break;
        }
        }
        return result;
    };
    int low = 0;
    int high = int(chars.size()) - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (naturalWidth(candidate(mid), style) <= maxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return candidate(low);
}

Layout::Layout(const AttributedString& text, double maxWidth, bool wrap, bool usesFontLeading)
{
    if (text.isEmpty())
        return;
    // One line per paragraph is measured whatever the width.
    const bool bounded = wrap && maxWidth > 0 && maxWidth < unboundedWidth;
    const double width = bounded ? maxWidth : unboundedWidth;
    const QString& s = text.string();

    // Split at paragraph breaks; a "\r\n" pair is one break.
    qsizetype start = 0;
    while (start <= s.size()) {
        qsizetype end = start;
        while (end < s.size() && !isParagraphBreak(s.at(end)))
            ++end;
        Paragraph p;
        p.start = start;
        p.source = text.substring({ start, end - start });
        const TextAttributes first = text.attributesAt(std::min(start, s.size() - 1));
        p.style = first.paragraphStyle.value_or(ParagraphStyle());
        if (p.source.isEmpty()) // an empty line still has the height of the font before the break
            p.source = AttributedString(QString(), first);
        const bool truncates = p.style.lineBreakMode == LineBreakMode::TruncateHead
            || p.style.lineBreakMode == LineBreakMode::TruncateMiddle
            || p.style.lineBreakMode == LineBreakMode::TruncateTail;
        if (truncates && bounded)
            p.source = truncated(p.source, p.style, width);
        paragraphs.push_back(std::move(p));
        if (end >= s.size())
            break;
        start = end + ((s.at(end) == u'\r' && end + 1 < s.size() && s.at(end + 1) == u'\n') ? 2 : 1);
        if (start == s.size())
            break; // a final break opens no new line
    }

    double y = 0;
    double widest = 0;
    for (int pi = 0; pi < int(paragraphs.size()); ++pi) {
        Paragraph& p = paragraphs[pi];
        p.layout = makeLayout(p.source, p.style, width, wrap);
        const TextAttributes base = text.attributesAt(std::min(p.start, s.size() - 1));
        for (int li = 0; li < p.layout->lineCount(); ++li) {
            const QTextLine line = p.layout->lineAt(li);
            double ascent = line.ascent();
            double descent = line.descent();
            double leading = line.leading();
            if (p.source.isEmpty()) {
                const QFontMetricsF fm(effectiveFont(base));
                ascent = fm.ascent();
                descent = fm.descent();
                leading = fm.leading();
            }
            // Raised or lowered runs and images make room for themselves.
            for (const AttributedString::Run& r : p.source.runs(TextRange { line.textStart(), line.textLength() })) {
                const double offset = r.attributes.baselineOffset.value_or(0);
                const QFontMetricsF fm(effectiveFont(r.attributes));
                if (offset != 0) {
                    ascent = std::max(ascent, fm.ascent() + offset);
                    descent = std::max(descent, fm.descent() - offset);
                }
                if (r.attributes.attachment) {
                    const QRectF b = r.attributes.attachment->bounds;
                    const double h = r.attributes.attachment->displaySize().height();
                    ascent = std::max(ascent, b.y() + h + offset);
                    descent = std::max(descent, -b.y() - offset);
                }
            }
            const double natural = ascent + descent + (usesFontLeading ? std::max(0.0, leading) : 0.0);
            const double height = p.style.lineHeightMultiple > 0 ? natural * p.style.lineHeightMultiple : natural;
            LineBox box;
            box.paragraph = pi;
            box.line = li;
            box.top = y;
            box.height = height;
            box.baseline = y + (height - natural) + ascent;
            box.width = std::min(line.naturalTextWidth() + line.x(), bounded ? width : 1e300);
            widest = std::max(widest, box.width);
            lines.push_back(box);
            y += height;
            if (li + 1 < p.layout->lineCount())
                y += p.style.lineSpacing;
        }
        if (pi + 1 < int(paragraphs.size()))
            y += p.style.paragraphSpacing;
    }
    size = QSizeF(widest, y);
}

} // namespace textlayout

using textlayout::Layout;
using textlayout::LineBox;

// The layout draw() or a wrapped measure made last and what it was made from: the text, its runs, the width, the leading and the
// application's font (what runs without a font of their own are set in).
struct AttributedString::KeptLayout
{
    QString text;
    QList<Segment> runs;
    double width = 0;
    bool usesFontLeading = false;
    QFont defaultFont;
    Layout layout;
    bool wrapped = true;
};

namespace {

// The last few layouts of this thread, the most recently used first.
template<typename Kept> std::vector<std::shared_ptr<const Kept>>& recentLayouts()
{
    thread_local std::vector<std::shared_ptr<const Kept>> recent;
    thread_local const bool letGoAtExit = [] {
        // The main thread's go with the application, while the fonts they were laid out in are still there.
        if (QCoreApplication* app = QCoreApplication::instance(); app && app->thread() == QThread::currentThread())
            qAddPostRoutine([] { recentLayouts<Kept>().clear(); });
        return true;
    }();
    Q_UNUSED(letGoAtExit);
    return recent;
}

constexpr size_t keptRecentLayouts = 128;

} // namespace

const textlayout::Layout& AttributedString::laidOutToDraw(double width, bool usesFontLeading) const
{
    const QFont defaultFont = QGuiApplication::font();
    auto fits = [&](const KeptLayout& kept) {
        return kept.wrapped && kept.width == width && kept.usesFontLeading == usesFontLeading && kept.text == m_text
            && kept.runs == m_runs && kept.defaultFont == defaultFont;
    };
    if (m_keptLayout && fits(*m_keptLayout))
        return m_keptLayout->layout;
    // Let go first: the copies the layout keeps of this text must not hold the layout before.
    m_keptLayout.reset();
    // The same text is often measured by one object and drawn by another (a cell sizes its bubble from the
    // message, its label draws it): the last few layouts of this thread are shared.
    auto& recent = recentLayouts<KeptLayout>();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (!fits(**it))
            continue;
        m_keptLayout = *it;
        std::rotate(recent.begin(), it, it + 1);
        return m_keptLayout->layout;
    }
    m_keptLayout = std::make_shared<KeptLayout>(KeptLayout {
        m_text, m_runs, width, usesFontLeading, defaultFont, Layout(*this, width, true, usesFontLeading), true });
    recent.insert(recent.begin(), m_keptLayout);
    if (recent.size() > keptRecentLayouts)
        recent.pop_back();
    return m_keptLayout->layout;
}

QSizeF AttributedString::layoutSize(double maxWidth, bool wrap, bool usesFontLeading) const
{
    // Measured wrapped at a width, a text is most often then drawn at that width (a label sizes itself,
    // then draws): the measuring layout is the one drawing takes.
    if (wrap)
        return laidOutToDraw(maxWidth, usesFontLeading).size;
    // A line measured whole (a one-line label asking for its size, a bubble sized from its title) is
    // measured again by every view made for the same text: the thread's recent layouts serve it too,
    // apart from the one this text keeps to draw.
    const QFont defaultFont = QGuiApplication::font();
    auto& recent = recentLayouts<KeptLayout>();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        const KeptLayout& kept = **it;
        if (kept.wrapped || kept.width != maxWidth || kept.usesFontLeading != usesFontLeading || kept.text != m_text
            || kept.runs != m_runs || kept.defaultFont != defaultFont)
            continue;
        std::rotate(recent.begin(), it, it + 1);
        return recent.front()->layout.size;
    }
    auto measured = std::make_shared<KeptLayout>(KeptLayout {
        m_text, m_runs, maxWidth, usesFontLeading, defaultFont, Layout(*this, maxWidth, false, usesFontLeading), false });
    const QSizeF size = measured->layout.size;
    recent.insert(recent.begin(), std::move(measured));
    if (recent.size() > keptRecentLayouts)
        recent.pop_back();
    return size;
}

void AttributedString::draw(QPainter& painter, const QRectF& rect, bool usesFontLeading) const
{
    // A label or a cell draws the same text on every frame of an animation or a scroll: the layout of the
    // frame before serves while nothing it was made from changed.
    const Layout& layout = laidOutToDraw(rect.width(), usesFontLeading);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    for (const LineBox& box : layout.lines) {
        const Layout::Paragraph& p = layout.paragraphs[box.paragraph];
        QTextLine line = p.layout->lineAt(box.line);
        line.setPosition(QPointF(line.x(), box.baseline - line.ascent()));
        const TextRange lineRange { line.textStart(), line.textLength() };
        for (const Run& r : p.source.runs(lineRange)) {
            const TextAttributes& a = r.attributes;
            const double offset = a.baselineOffset.value_or(0);
            const double x1 = line.cursorToX(int(r.range.location));
            const double x2 = line.cursorToX(int(r.range.end()));
            const QFontMetricsF fm(effectiveFont(a));
            const QColor colour = a.foregroundColor.value_or(QColor(Qt::black));
            if (a.backgroundColor)
                painter.fillRect(QRectF(std::min(x1, x2), box.top, std::abs(x2 - x1), box.height), *a.backgroundColor);
            if (a.attachment) {
                for (qsizetype i = r.range.location; i < r.range.end(); ++i) {
                    const QSizeF size = a.attachment->displaySize();
                    const double x = line.cursorToX(int(i)) + a.attachment->bounds.x();
                    const QRectF target(x, box.baseline - offset - a.attachment->bounds.y() - size.height(),
                        size.width(), size.height());
                    if (!a.attachment->image.isNull())
                        painter.drawImage(target, a.attachment->image);
                }
                continue;
            }
            painter.setPen(colour);
            for (const QGlyphRun& glyphs : line.glyphRuns(int(r.range.location), int(r.range.length))) {
                QGlyphRun plain = glyphs;
                plain.setUnderline(false); // decorations are drawn below, in our own styles
                plain.setStrikeOut(false);
                painter.drawGlyphRun(QPointF(0, -offset), plain);
            }
            auto decorate = [&](UnderlineStyle style, double y) {
                const double w = std::max(1.0, fm.lineWidth()) * (style == UnderlineStyle::Thick ? 2 : 1);
                const QRectF bar(std::min(x1, x2), y - w / 2, std::abs(x2 - x1), w);
                painter.fillRect(bar, colour);
                if (style == UnderlineStyle::Double)
                    painter.fillRect(bar.translated(0, 2 * w), colour);
            };
            if (a.underline && *a.underline != UnderlineStyle::None)
                decorate(*a.underline, box.baseline - offset + fm.underlinePos());
            if (a.strikethrough && *a.strikethrough != UnderlineStyle::None)
                decorate(*a.strikethrough, box.baseline - offset - fm.strikeOutPos());
        }
    }
    painter.restore();
}

} // namespace platform
