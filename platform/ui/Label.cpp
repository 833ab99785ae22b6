/*
 * Fits styled text into a box by shrinking it, cutting it with an ellipsis or wrapping it, and
 * paints the result centred vertically. Setters store a value and drop the cached fittings when
 * the value shapes them without being part of their key. Measuring, drawing and the queries about
 * the shown text go through fitted(), which searches a small cache, builds the effective text when
 * it is needed and hands it to the static fit(). That function reads no label state.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Appearance.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr QChar ellipsis(0x2026);

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Where each wrapped line starts, as a Qt layout breaks the text at `width` (<= 0: unbounded).
QList<qsizetype> lineStarts(const AttributedString& text, double width)
{
    QString s = text.string();
    // Each break is swapped for exactly one line separator, so the layout starts a new line there
    // while the indexes still match the original text and its format ranges.
    for (QChar& c : s)
        if (isBreak(c))
            c = QChar::LineSeparator;
    QTextLayout layout(s, Appearance::systemFont(17));
    layout.setFormats(text.formatRanges());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<qsizetype> starts;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width > 0 ? width : 1e9);
        starts.append(line.textStart());
    }
    layout.endLayout();
    if (starts.isEmpty())
        starts.append(0);
    return starts;
}

double singleLineWidth(const AttributedString& text)
{
    return text.layoutSize(0, false).width();
}

qsizetype firstBreak(const QString& s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (isBreak(s.at(i)))
            return i;
    return s.size();
}

// Never cut between the halves of a surrogate pair.
qsizetype safeCut(const QString& s, qsizetype i)
{
    if (i > 0 && i < s.size() && s.at(i - 1).isHighSurrogate())
        return i - 1;
    return i;
}

// Scales the font and kerning of each run, writing into a copy while the runs are read from the
// source. Pixel sizes are rounded and kept at 1 or more: 17 px at 0.5 gives 8.5, set as 9.
AttributedString scaled(const AttributedString& text, double scale)
{
    if (scale >= 1)
        return text;
    AttributedString out = text;
    for (const auto& run : text.runs()) {
        TextAttributes a = run.attributes;
        QFont f = a.font.value_or(Appearance::systemFont(17));
        // Fonts may be sized in pixels or in points.
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * scale))));
        else
            f.setPointSizeF(std::max(1.0, f.pointSizeF() * scale));
        a.font = f;
        if (a.kern)
            a.kern = *a.kern * scale;
        out.setAttributes(a, run.range);
    }
    return out;
}

// Each run's own paragraph style is read first, so its alignment and other settings survive the
// new mode.
void setBreakMode(AttributedString& text, LineBreakMode mode)
{
    for (const auto& run : text.runs()) {
        ParagraphStyle style = run.attributes.paragraphStyle.value_or(ParagraphStyle {});
        style.lineBreakMode = mode;
        TextAttributes a;
        a.paragraphStyle = style;
        text.addAttributes(a, run.range);
    }
}

// The ellipsis takes the attributes of the character at `at`, held inside the text, but not its
// attachment, which belongs to that character alone.
AttributedString ellipsisFor(const AttributedString& text, qsizetype at)
{
    TextAttributes a = text.attributesAt(std::clamp<qsizetype>(at, 0, std::max<qsizetype>(0, text.length() - 1)));
    a.attachment.reset();
    return AttributedString(QString(ellipsis), a);
}

AttributedString trimmedEnd(const AttributedString& text)
{
    qsizetype end = text.length();
    while (end > 0 && (text.string().at(end - 1).isSpace()))
        --end;
    return text.substring({ 0, end });
}

// The first paragraph cut to one line of `width` in the given truncation mode (the mode shows where "…" goes).
AttributedString truncateLine(const AttributedString& line, double width, LineBreakMode mode, bool forceEllipsis)
{
    const QString& s = line.string();
    const qsizetype n = s.size();
    // Builds the cut line with up to `keep` characters left. With n = 10 and keep = 5, head mode
    // keeps the last 5, middle mode the first 3 and the last 2, tail mode the first 5. A cut that
    // would split a surrogate pair drops the whole pair.
    auto build = [&](qsizetype keep) -> AttributedString {
        keep = std::clamp<qsizetype>(keep, 0, n);
        if (mode == LineBreakMode::TruncateHead) {
            const qsizetype start = n - keep;
            const qsizetype safe = (start > 0 && start < n && s.at(start).isLowSurrogate()) ? start + 1 : start;
            AttributedString out = ellipsisFor(line, safe);
            out.append(line.substring({ safe, n - safe }));
            return out;
        }
        if (mode == LineBreakMode::TruncateMiddle) {
            const qsizetype left = safeCut(s, (keep + 1) / 2);
            qsizetype rightStart = n - keep / 2;
            if (rightStart > 0 && rightStart < n && s.at(rightStart).isLowSurrogate())
                ++rightStart;
            AttributedString out = trimmedEnd(line.substring({ 0, left }));
            out.append(ellipsisFor(line, left));
            out.append(line.substring({ rightStart, n - rightStart }));
            return out;
        }
        AttributedString out = trimmedEnd(line.substring({ 0, safeCut(s, keep) }));
        out.append(ellipsisFor(line, std::max<qsizetype>(0, keep - 1)));
        return out;
    };
    if (!forceEllipsis && singleLineWidth(line) <= width + 0.01)
        return line;
    // Binary search for the largest keep that fits. Without a forced ellipsis the whole line is
    // known not to fit, so the search ends at n - 1. Rounding mid up makes each pass progress: lo
    // = 3, hi = 4 tries 4, whereas trying 3 could leave lo unchanged forever. If nothing fits, lo
    // stays 0 and just the ellipsis is returned.
    qsizetype lo = 0, hi = forceEllipsis ? n : n - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (singleLineWidth(build(mid)) <= width + 0.01)
            lo = mid;
        else
            hi = mid - 1;
    }
    return build(lo);
}

bool truncates(LineBreakMode mode)
{
    return mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateMiddle
        || mode == LineBreakMode::TruncateTail;
}

bool fitsWhole(const AttributedString& text, const QSizeF& box, int lines)
{
    if (lines == 1)
        return firstBreak(text.string(), 0) == text.length() && singleLineWidth(text) <= box.width() + 0.01;
    if (lines > 1)
        return lineStarts(text, box.width()).size() <= lines;
    return box.height() <= 0 || text.layoutSize(box.width()).height() <= box.height() + 0.01;
}

} // namespace

Label::Label(QWidget* parent)
    : View(parent)
    , m_font(Appearance::systemFont(17))
    , m_textColor(Appearance::label())
{
}

Label::Label(const QString& text, QWidget* parent)
    : Label(parent)
{
    setText(text);
}

Label::~Label() = default;

// Needed after a change to anything effectiveText() or fit() reads that is not in a fitting's key.
// The zero count hides the old entries; clearing their results also lets go of the texts they
// hold.
void Label::invalidateFitting()
{
    m_effective.reset();
    m_fitCount = 0;
    m_nextFit = 0;
    for (FitEntry& entry : m_fits)
        entry.fitted = Fitted {};
}

void Label::changed()
{
    invalidateIntrinsicContentSize();
    update();
}

void Label::setText(const QString& text)
{
    // The same string still replaces attributed text, because the runs' own attributes have to go.
    if (m_attributed || m_text.string() != text) {
        m_text = AttributedString(text);
        m_attributed = false;
        invalidateFitting();
    }
    changed();
}

void Label::setAttributedText(const AttributedString& text)
{
    if (!m_attributed || !(m_text == text)) {
        m_text = text;
        m_attributed = true;
        invalidateFitting();
    }
    changed();
}

void Label::setFont(const QFont& font)
{
    if (m_font != font) {
        m_font = font;
        invalidateFitting();
    }
    changed();
}

void Label::setTextColor(const QColor& color)
{
    if (m_textColor != color) {
        m_textColor = color;
        // The colour is part of the cached effective text, so the fittings go, but it does not
        // alter the size, so a repaint is enough.
        invalidateFitting();
    }
    update();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment != alignment) {
        m_alignment = alignment;
        invalidateFitting();
    }
    update();
}

void Label::setNumberOfLines(int lines)
{
    lines = std::max(0, lines);
    if (m_numberOfLines != lines) {
        m_numberOfLines = lines;
        invalidateFitting();
    }
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (m_lineBreakMode != mode) {
        m_lineBreakMode = mode;
        invalidateFitting();
    }
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    // Part of each fitting's key: nothing to forget.
    m_adjustsFontSize = adjusts;
    update();
}

void Label::setMinimumScaleFactor(double scale)
{
    m_minimumScale = std::clamp(scale, 0.0, 1.0);
    update();
}

void Label::setLabelEnabled(bool enabled)
{
    if (m_enabled != enabled) {
        m_enabled = enabled;
        invalidateFitting();
    }
    update();
}

void Label::setTextInsets(const EdgeInsets& insets)
{
    // The insets change the boxes asked for, which key the fittings.
    m_insets = insets;
    changed();
}

// Tries an exact match, then a reusable measure, and only then fit(). The reference returned
// points into the cache: it holds until its slot is reused or the fittings are invalidated.
const Label::Fitted& Label::fitted(const QSizeF& box, bool shrink, double minimumScale) const
{
    for (int i = 0; i < m_fitCount; ++i) {
        const FitEntry& entry = m_fits[i];
        if (entry.box == box && entry.shrink == shrink && entry.minimumScale == minimumScale)
            return entry.fitted;
    }
    // A label measured for its size (a line at no width, or lines at its width and no height) is then
    // drawn in a box that holds what was measured: fitting it there gives what the measure gave, so
    // the measure's text, and the layout it keeps, serve the drawing too.
    const Fitted* measured = nullptr;
    for (int i = 0; i < m_fitCount && !measured; ++i) {
        const FitEntry& entry = m_fits[i];
        const Fitted& f = entry.fitted;
        if (entry.box.height() != 0 || f.truncated || f.scale != 1)
            continue;
        // One line measured at width 0 serves a box at least as wide, such as 80 in 100. Wrapped
        // lines need the very same width, since another could break them elsewhere. `shrink` is
        // not compared, as text that fits whole is not shrunk.
        const bool holds = m_numberOfLines == 1
            ? entry.box.width() == 0 && box.width() > 0 && f.size.width() <= box.width()
            : entry.box.width() == box.width() && box.height() > 0 && f.size.height() <= box.height();
        if (holds)
            measured = &f;
    }
    if (!m_effective && !measured)
        m_effective = effectiveText();
    // Slots fill in order and are then reused in turn: after slot 3, m_nextFit is (3 + 1) % 4 = 0,
    // so a fifth box replaces the oldest.
    const int slot = m_fitCount < kFitEntries ? m_fitCount++ : m_nextFit;
    m_nextFit = (slot + 1) % kFitEntries;
    FitEntry& entry = m_fits[slot];
    entry.box = box;
    entry.shrink = shrink;
    entry.minimumScale = minimumScale;
    // Copied before the slot is written: the measure may lie in it.
    entry.fitted = measured ? Fitted(*measured)
                            : fit(*m_effective, box, m_numberOfLines, m_lineBreakMode, shrink, minimumScale);
    return entry.fitted;
}

const Label::Fitted& Label::fittedInBounds() const
{
    return fitted(geometry::inset(bounds(), m_insets).size(), m_adjustsFontSize, m_minimumScale);
}

AttributedString Label::effectiveText() const
{
    // The label's own settings lie under whatever the runs set themselves.
    TextAttributes base;
    base.font = m_font;
    base.foregroundColor = m_textColor;
    ParagraphStyle style;
    style.alignment = m_alignment;
    base.paragraphStyle = style;
    AttributedString out(m_text.string(), base);
    for (const auto& run : m_text.runs()) {
        TextAttributes a = base;
        // The base style is removed before the merge, so a run's own paragraph style is taken
        // whole; a run without one keeps the label's alignment.
        if (run.attributes.paragraphStyle)
            a.paragraphStyle.reset();
        a.merge(run.attributes);
        if (!a.paragraphStyle)
            a.paragraphStyle = style;
        // Dimming comes after the merge, so a run's own colour fades too: an alpha of 0.8 becomes
        // 0.28.
        if (!m_enabled && a.foregroundColor) {
            QColor c = *a.foregroundColor;
            c.setAlphaF(c.alphaF() * 0.35);
            a.foregroundColor = c;
        }
        out.setAttributes(a, run.range);
    }
    if (!m_enabled && m_text.isEmpty())
        return out;
    return out;
}

// The order is fixed: shrink if allowed, cut to the line limit, then measure. A width of 0 or less
// is unbounded and turns off both shrinking and the ellipsis.
Label::Fitted Label::fit(
    const AttributedString& source, const QSizeF& box, int lines, LineBreakMode mode, bool shrink, double minimumScale)
{
    Fitted result;
    AttributedString text = source;
    const double width = box.width();
    if (width > 0 && shrink && !fitsWhole(text, box, lines)) {
        const double floor = std::max(0.05, minimumScale);
        double lo = floor, hi = 1.0;
        // Bisects between the floor and 1, with lo kept at a scale that fits. Twelve halvings of a
        // range of 0.95 leave a gap of about 0.0002. If even the floor is too large, lo stays
        // there and the text is cut at that scale. Each try scales `source` afresh, so scales do
        // not multiply.
        if (fitsWhole(scaled(source, floor), box, lines)) {
            for (int i = 0; i < 12; ++i) {
                const double mid = (lo + hi) / 2;
                if (fitsWhole(scaled(source, mid), box, lines))
                    lo = mid;
                else
                    hi = mid;
            }
        }
        result.scale = lo;
        text = scaled(source, lo);
    }

    if (lines == 1) {
        // Only the first paragraph can show on one line; text after a hard break counts as cut,
        // which forces an ellipsis even when the paragraph fits.
        const qsizetype cut = firstBreak(text.string(), 0);
        const bool more = cut < text.length();
        AttributedString line = text.substring({ 0, cut });
        if (width > 0 && truncates(mode)) {
            AttributedString t = truncateLine(line, width, mode, more);
            result.truncated = more || !(t == line);
            line = t;
        } else {
            result.truncated = more || (width > 0 && singleLineWidth(line) > width + 0.01);
        }
        setBreakMode(line, LineBreakMode::Clip);
        result.text = line;
        result.size = line.layoutSize(0, false);
        if (width > 0)
            result.size.setWidth(std::min(result.size.width(), width));
        return result;
    }

    if (lines > 1) {
        const QList<qsizetype> starts = lineStarts(text, width);
        if (starts.size() > lines) {
            result.truncated = true;
            // With 2 lines allowed and starts 0, 10 and 20, the text before 10 is kept and the
            // paragraph from 10 on, not just up to 20, is cut to one line, so the ellipsis can use
            // the full width. It goes at the tail in head and middle mode too.
            const qsizetype s = starts.at(lines - 1);
            if (truncates(mode) && width > 0) {
                const qsizetype end = firstBreak(text.string(), s);
                AttributedString last
                    = truncateLine(text.substring({ s, end - s }), width, LineBreakMode::TruncateTail, true);
                AttributedString t = text.substring({ 0, s });
                t.append(last);
                text = t;
            } else {
                text = trimmedEnd(text.substring({ 0, starts.at(lines) }));
            }
        }
    }
    setBreakMode(text, mode == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap);
    // Measured before it is handed on, so that the text drawn keeps the layout measured.
    result.size = text.layoutSize(width);
    result.text = text;
    // With no line limit, text too tall for the box is flagged here but not cut.
    if (lines == 0 && box.height() > 0 && result.size.height() > box.height())
        result.truncated = true;
    return result;
}

void Label::drawFitted(QPainter& painter, const Fitted& fitted, const QRectF& rect)
{
    // Text 20 high in a rect 40 high starts 10 down; taller text starts at the top, since h is
    // then the rect's own height.
    const double h = std::min(rect.height(), fitted.size.height());
    const double y = rect.top() + (rect.height() - h) / 2;
    fitted.text.draw(painter, QRectF(rect.left(), y, rect.width(), h + 0.5));
}

AttributedString Label::displayedText() const
{
    return fittedInBounds().text;
}

double Label::actualScaleFactor() const
{
    return fittedInBounds().scale;
}

bool Label::isTruncated() const
{
    return fittedInBounds().truncated;
}

QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    // A one-line label asks for its whole text, whatever width it has now: fitting it to the
    // width of an earlier, shorter text would keep the new one cut for good.
    const double innerWidth
        = m_numberOfLines != 1 && size.width() > 0 ? size.width() - m_insets.left - m_insets.right : 0;
    if (m_text.isEmpty())
        return QSizeF(0, 0);
    const Fitted& f = fitted(QSizeF(innerWidth, 0), false, 1);
    // Rounding up keeps the box from being smaller than the text, which the reuse in fitted()
    // relies on: 50.2 plus 8 of insets gives 59.
    return QSizeF(std::ceil(f.size.width() + m_insets.left + m_insets.right),
        std::ceil(f.size.height() + m_insets.top + m_insets.bottom));
}

QSizeF Label::intrinsicContentSize() const
{
    return sizeThatFits(QSizeF(m_numberOfLines == 1 ? 0 : std::max(0.0, frame().width()), 0));
}

void Label::draw(QPainter& painter, const QRectF&)
{
    if (m_text.isEmpty())
        return;
    drawFitted(painter, fittedInBounds(), geometry::inset(bounds(), m_insets));
}

} // namespace platform
