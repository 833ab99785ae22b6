/*
 * Wraps a plain text editor so that typed changes can be filtered by keyboard type and refused by
 * a delegate before anyone hears of them. Input takes one of two paths: insertText() and
 * deleteBackward() ask first and then edit, while guardedEdit() lets Qt edit, compares the text
 * before and after, and puts the old text back on a refusal. Both paths end in didChangeByUser(),
 * which repaints, tells the delegate and then emits textChanged(). The inner editor passes its
 * keys, presses, focus changes and input method events to the view, which holds the state they
 * share.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Keyboard.h"

#include <QApplication>

#include <cmath>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace platform {

// The inner widget that receives the raw Qt events. It keeps only the state of the current drag
// and reads everything else from its owner, which is also its parent and so outlives it in normal
// use.
class TextView::Editor : public QPlainTextEdit
{
public:
    explicit Editor(TextView* owner)
        : QPlainTextEdit(owner)
        , m_owner(owner)
    {
        setFrameShape(QFrame::NoFrame);
        setStyleSheet(
            QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0; margin: 0; }"));
        viewport()->setAutoFillBackground(false);
        setContextMenuPolicy(Qt::NoContextMenu);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(0);
    }

protected:
    // A drag of the content past a small slop closes the keyboard when the owner asks for it; the
    // press still places the caret as usual.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Movement is measured from the press, not from the last event: with a press at y 100, a
        // move to 108 does nothing and a move to 109 ends editing. The flag is cleared before
        // resigning, so one press asks for this at most once.
        if (m_dragging && (event->buttons() & Qt::LeftButton)
            && std::abs(event->position().y() - m_pressY) > dragSlop
            && m_owner->keyboardDismissMode() == KeyboardDismissMode::onDrag && m_owner->isEditing()) {
            m_dragging = false;
            m_owner->resignFirstResponder();
        }
        QPlainTextEdit::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_dragging = false;
        QPlainTextEdit::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // A read-only editor can't change its text, so its keys go straight to Qt, which still
        // handles selecting and copying.
        if (isReadOnly()) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        // The keypad's Enter carries KeypadModifier. Without masking it out, that key would not
        // compare equal to NoModifier and would never count as Return alone.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const bool command = modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const bool alone = modifiers == Qt::NoModifier;
            const bool withControl = modifiers == Qt::ControlModifier;
            if ((alone || withControl) && m_owner->delegate()
                && m_owner->delegate()->textViewShouldTakeReturn(m_owner, withControl)) {
                event->accept();
                return;
            }
            // Shift+Return gets here without the delegate being asked, and so does a plain Return
            // it did not take. Ctrl+Return that was not taken falls through to the handling below.
            if (!command) {
                event->accept();
                m_owner->insertText(QStringLiteral("\n"));
                return;
            }
        }
        // Paste is turned into insertText(), so the clipboard's plain text is filtered and offered
        // before the document changes, with no need to undo anything.
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            m_owner->insertText(QApplication::clipboard()->text());
            return;
        }
        // Keys that typeKey() does not take are left to Qt, whose effect on the text is known only
        // afterwards; hence the guard.
        if (m_owner->typeKey(event))
            return;
        m_owner->guardedEdit([&] { QPlainTextEdit::keyPressEvent(event); });
    }
    // Text still being composed is not part of toPlainText(), so the guard sees no change until
    // the input method commits something.
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        m_owner->guardedEdit([&] { QPlainTextEdit::inputMethodEvent(event); });
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        m_owner->guardedEdit([&] { QPlainTextEdit::insertFromMimeData(source); });
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressY = event->position().y();
        m_dragging = true;
        // A view that cannot be edited still takes the press, to select.
        if (m_owner->m_editable && !m_owner->editorPressAllowed()) {
            event->accept();
            return;
        }
        QPlainTextEdit::mousePressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // Qt's own focus handling runs first in both focus events, so the view's editing code
        // finds the editor already updated.
        QPlainTextEdit::focusInEvent(event);
        if (m_owner->m_editable)
            m_owner->editorFocusedIn();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        m_owner->editorFocusedOut(event->reason());
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        if (!m_owner->isPlaceholderVisible())
            return;
        // The content of a scroll area is painted on its viewport, so the painter must open there
        // and not on the editor itself. The 3 points kept free at each side are also taken off the
        // width in sizeThatFits().
        QPainter painter(viewport());
        TextAttributes a;
        a.font = m_owner->placeholderFont();
        a.foregroundColor = m_owner->m_placeholderColor;
        AttributedString(m_owner->m_placeholder, a).draw(painter, QRectF(viewport()->rect()).adjusted(3, 0, -3, 0));
    }

private:
    static constexpr double dragSlop = 8;
    TextView* m_owner;
    double m_pressY = 0;
    bool m_dragging = false;
};

TextView::TextView(QWidget* parent)
    : View(parent)
    , m_textColor(Appearance::label())
{
    m_editor = new Editor(this);
    // As a text field: editing begins by a tap or when asked, not when the window becomes active.
    m_editor->setFocusPolicy(Qt::ClickFocus);
    m_editor->setFont(Appearance::systemFont(17));
    m_editor->show();
    // Giving focus to the view gives it to the editor, so callers need not know that there is an
    // inner widget.
    setFocusProxy(m_editor);
    setBackgroundColor(Appearance::systemBackground());
    applyPalette();
    resize(240, 120);
}

TextView::~TextView()
{
    // Editing is dropped first, while the accessory and the editor still exist. The accessory is
    // held by a QPointer, so one already deleted elsewhere reads as null here and is not deleted
    // twice.
    abandonEditing();
    if (m_accessory)
        delete m_accessory.data();
}

QPlainTextEdit* TextView::textEdit() const
{
    return m_editor;
}

QWidget* TextView::editorWidget() const
{
    return m_editor;
}

bool TextView::delegateShouldBeginEditing()
{
    return !m_delegate || m_delegate->textViewShouldBeginEditing(this);
}

bool TextView::delegateShouldEndEditing()
{
    return !m_delegate || m_delegate->textViewShouldEndEditing(this);
}

QString TextView::text() const
{
    return m_editor->toPlainText();
}

// Goes straight to the document: no filter, no delegate and no textChanged(), since that signal is
// emitted only for changes by the user. The repaint lets the placeholder appear or vanish.
void TextView::setText(const QString& text)
{
    m_editor->setPlainText(text);
    m_editor->viewport()->update();
}

void TextView::setPlaceholder(const QString& placeholder)
{
    m_placeholder = placeholder;
    m_editor->viewport()->update();
}

void TextView::setPlaceholderColor(const QColor& color)
{
    m_placeholderColor = color;
    m_editor->viewport()->update();
}

void TextView::setPlaceholderFont(const QFont& font)
{
    m_placeholderFont = font;
    m_editor->viewport()->update();
}

QFont TextView::font() const
{
    return m_editor->font();
}

void TextView::setFont(const QFont& font)
{
    m_editor->setFont(font);
}

void TextView::setTextColor(const QColor& color)
{
    m_textColor = color;
    applyPalette();
}

// Must run again whenever the text colour or the enabled state changes, because the results are
// copied into the editor. The selection uses the text view tint if one is set, otherwise the
// view's own tint, at an alpha of 64 out of 255.
void TextView::applyPalette()
{
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Text, isEnabled() ? m_textColor : QColor(60, 60, 67, 76));
    QColor tint = Appearance::textViewTintColor().isValid() ? Appearance::textViewTintColor() : tintColor();
    tint.setAlpha(64);
    palette.setColor(QPalette::Highlight, tint);
    palette.setColor(QPalette::HighlightedText, m_textColor);
    m_editor->setPalette(palette);
    // An application style sheet's colour would win over the palette: say it in the editor's own sheet.
    m_editor->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0; margin: 0; color: %1; }")
            .arg(palette.color(QPalette::Text).name(QColor::HexArgb)));
}

// Qt also sends EnabledChange when a parent is enabled or disabled, so the colour follows that
// too.
void TextView::changeEvent(QEvent* event)
{
    View::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyPalette();
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    m_editor->setReadOnly(!editable);
    // Without editing, text can still be selected by mouse and keyboard. The flag and the editor
    // change before editing ends, so by then the view can no longer become first responder.
    m_editor->setTextInteractionFlags(
        editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!editable)
        endEditingNow();
}

void TextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // A hidden bar still holds the scroll position, so contentOffset() and setContentOffset() work
    // in both states.
    m_editor->setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    m_inset = inset;
    setNeedsLayout();
}

void TextView::setInputAccessoryView(QWidget* view)
{
    adoptAccessory(this, m_accessory, view, accessoryFallbackHeight);
}

void TextView::mousePressEvent(QMouseEvent* event)
{
    // The text sits inside the view's insets: the band below its last line (and above its first) is the
    // view's own, and a click there is a click into the text, the cursor going to its end.
    if (event->button() != Qt::LeftButton || !canBecomeFirstResponder()) {
        View::mousePressEvent(event);
        return;
    }
    event->accept();
    // Read before becoming first responder, which changes the answer. A press that starts editing
    // puts the caret at the end; if editing was already going on, only a press at or below the
    // editor's last row of points does so, and one above the text leaves the caret alone.
    const bool wasEditing = isEditing();
    if (!becomeFirstResponder())
        return;
    if (!wasEditing || event->position().y() >= m_editor->geometry().bottom())
        m_editor->moveCursor(QTextCursor::End);
}

void TextView::layoutSubviews()
{
    // The 2 points taken off each side are the 4 that sizeThatFits() subtracts; change both
    // together, or the measured wrapping will differ from the shown one.
    m_editor->setGeometry(geometry::inset(bounds(), m_inset).adjusted(2, 0, -2, 0).toRect());
}

TextRange TextView::selectedRange() const
{
    const QTextCursor c = m_editor->textCursor();
    // The start is the smaller position whichever way the user selected, so the length is never
    // negative; a bare caret gives length 0.
    return { c.selectionStart(), c.selectionEnd() - c.selectionStart() };
}

void TextView::setSelectedRange(TextRange range)
{
    // The range is clamped to the text because QTextCursor ignores a position outside the
    // document. The anchor is set first and the caret then moves to the end of the range.
    const TextRange shown = textinput::clampedRange(range, text().size());
    QTextCursor c = m_editor->textCursor();
    c.setPosition(int(shown.location));
    c.setPosition(int(shown.end()), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
}

QPointF TextView::contentOffset() const
{
    // The plain text edit scrolls by lines; convert to points with the line height.
    const QScrollBar* bar = m_editor->verticalScrollBar();
    return QPointF(0, bar->value() * QFontMetricsF(font()).lineSpacing());
}

void TextView::setContentOffset(const QPointF& offset)
{
    const double line = QFontMetricsF(font()).lineSpacing();
    m_editor->verticalScrollBar()->setValue(int(std::round(offset.y() / std::max(1.0, line))));
}

QSizeF TextView::contentSize() const
{
    return sizeThatFits(QSizeF(width(), 0));
}

// Lays the text out in a separate document, because the layout used by QPlainTextEdit gives its
// height in lines and not in points. An empty view is measured by its placeholder, and the result
// is never lower than one line plus the insets. A width of zero or less counts as 240; without
// side insets that leaves 230 for the text.
QSizeF TextView::sizeThatFits(const QSizeF& size) const
{
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    doc.setPlainText(text().isEmpty() ? m_placeholder : text());
    const double width = (size.width() > 0 ? size.width() : 240) - m_inset.left - m_inset.right - 4 - 6;
    doc.setTextWidth(std::max(1.0, width));
    const double h = std::max(doc.size().height(), QFontMetricsF(font()).lineSpacing());
    return QSizeF(size.width() > 0 ? size.width() : 240, std::ceil(h + m_inset.top + m_inset.bottom));
}

void TextView::beginEditing()
{
    if (!enterEditing())
        return;
    // The accessory is placed before the delegate hears of the start, so a delegate that looks at
    // the layout finds it there.
    placeAccessory(this, m_accessory, true, accessoryFallbackHeight);
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
}

void TextView::finishEditing()
{
    if (!leaveEditing())
        return;
    placeAccessory(this, m_accessory, false, accessoryFallbackHeight);
    // Once the view's screen has begun to go, editing still ends and the accessory is taken away,
    // but the delegate is not told.
    if (View::hasScreenBegunToGo(this))
        return;
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
}

bool TextView::offerChange(TextRange range, const QString& replacement)
{
    return !m_delegate || m_delegate->textViewShouldChangeText(this, range, replacement);
}

void TextView::didChangeByUser()
{
    m_editor->viewport()->update();
    // The delegate may delete this view in its callback, so the signal is emitted only if the view
    // is still there.
    QPointer<TextView> self(this);
    if (m_delegate)
        m_delegate->textViewDidChange(this);
    if (self)
        Q_EMIT textChanged();
}

// Runs an edit made by Qt and judges it afterwards. The selection and caret are saved first, since
// they are needed both to work out what was replaced and to restore the view. If the text is the
// same, as after an arrow key, nobody is asked or told.
void TextView::guardedEdit(const std::function<void()>& edit)
{
    const QString before = text();
    const TextRange selection = selectedRange();
    const int cursor = m_editor->textCursor().position();
    edit();
    const QString after = text();
    if (after == before)
        return;
    QString replacement;
    const TextRange range = textinput::editedRange(before, after, cursor, selection, &replacement);
    if (!textinput::typeable(replacement, m_keyboardType, before, range) || !offerChange(range, replacement)) {
        // A refusal restores text and selection without didChangeByUser(), so neither the delegate
        // nor the signal reports a change.
        m_editor->setPlainText(before);
        setSelectedRange(selection);
        return;
    }
    didChangeByUser();
}

void TextView::insertText(const QString& typed)
{
    if (!m_editable || !isEnabled())
        return;
    const TextRange range = selectedRange();
    // The filter is given the text that will remain, because the selection is about to be
    // replaced: with "12.5" and ".5" selected, it sees "12". A line break skips the filter but is
    // still offered to the delegate.
    QString rest = text();
    rest.remove(range.location, range.length);
    const QString accepted = typed == QStringLiteral("\n") ? typed : textinput::filtered(typed, m_keyboardType, rest);
    if (accepted.isEmpty() || !offerChange(range, accepted))
        return;
    m_editor->textCursor().insertText(accepted);
    m_editor->ensureCursorVisible();
    didChangeByUser();
}

void TextView::deleteBackward()
{
    if (!m_editable || !isEnabled())
        return;
    // The range comes from textinput and not from the cursor, so it can cover text that is not
    // selected. No range means no offer and no change; otherwise the deletion is offered as an
    // empty replacement.
    const std::optional<TextRange> range = textinput::backwardDeletion(text(), selectedRange());
    if (!range || !offerChange(*range, QString()))
        return;
    QTextCursor c = m_editor->textCursor();
    c.setPosition(int(range->location));
    c.setPosition(int(range->end()), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // textCursor() returned a copy, so the caret has to be handed back to the editor after the
    // removal.
    m_editor->setTextCursor(c);
    didChangeByUser();
}

} // namespace platform
