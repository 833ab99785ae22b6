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
        if (isReadOnly()) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !command) {
            event->accept();
            m_owner->insertText(QStringLiteral("\n"));
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            m_owner->insertText(QApplication::clipboard()->text());
            return;
        }
        const QString typed = event->text();
        if (!typed.isEmpty() && !command && typed.at(0).isPrint()) {
            event->accept();
            m_owner->insertText(typed);
            return;
        }
        if (event->key() == Qt::Key_Backspace && !command) {
            event->accept();
            m_owner->deleteBackward();
            return;
        }
        m_owner->guardedEdit([&] { QPlainTextEdit::keyPressEvent(event); });
    }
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
        if (!m_owner->m_editing && m_owner->m_editable && !m_owner->becomeFirstResponder()) {
            event->accept();
            return;
        }
        QPlainTextEdit::mousePressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusInEvent(event);
        if (m_owner->m_editing || !m_owner->m_editable)
            return;
        if (!m_owner->m_beginApproved && m_owner->m_delegate
            && !m_owner->m_delegate->textViewShouldBeginEditing(m_owner)) {
            QTimer::singleShot(0, this, [this] { clearFocus(); });
            return;
        }
        m_owner->beginEditing();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        if (!m_owner->m_editing || m_owner->m_ending)
            return;
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
            if (m_owner->m_delegate && !m_owner->m_delegate->textViewShouldEndEditing(m_owner)) {
                // Unless the click went into another input, which began editing and so ended this one.
                QTimer::singleShot(0, this, [this] {
                    if (m_owner->m_editing && TextInput::current() == m_owner)
                        setFocus(Qt::OtherFocusReason);
                });
                return;
            }
            m_owner->finishEditing();
        }
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        if (!m_owner->isPlaceholderVisible())
            return;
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
    setFocusProxy(m_editor);
    setBackgroundColor(Appearance::systemBackground());
    applyPalette();
    resize(240, 120);
}

TextView::~TextView()
{
    // Going away while editing ends nothing: the focus leaves the editor only once this view is
    // half destroyed, when neither the accessory nor the delegate may be reached any more.
    m_editing = false;
    if (TextInput::current() == this)
        setCurrent(nullptr);
    if (m_accessory)
        delete m_accessory.data();
}

QPlainTextEdit* TextView::textEdit() const
{
    return m_editor;
}

QString TextView::text() const
{
    return m_editor->toPlainText();
}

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
    m_editor->setTextInteractionFlags(
        editable ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!editable)
        endEditingNow();
}

void TextView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_editor->setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextView::setTextContainerInset(const EdgeInsets& inset)
{
    m_inset = inset;
    setNeedsLayout();
}

void TextView::setInputAccessoryView(QWidget* view)
{
    if (m_accessory && m_accessory != view)
        delete m_accessory.data();
    m_accessory = view;
    if (view) {
        view->setParent(this);
        view->hide();
        if (m_editing)
            placeAccessory(true);
    }
}

void TextView::layoutSubviews()
{
    m_editor->setGeometry(geometry::inset(bounds(), m_inset).adjusted(2, 0, -2, 0).toRect());
}

TextRange TextView::selectedRange() const
{
    const QTextCursor c = m_editor->textCursor();
    return { c.selectionStart(), c.selectionEnd() - c.selectionStart() };
}

void TextView::setSelectedRange(TextRange range)
{
    const qsizetype length = text().size();
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, length);
    const qsizetype end = std::clamp<qsizetype>(range.end(), start, length);
    QTextCursor c = m_editor->textCursor();
    c.setPosition(int(start));
    c.setPosition(int(end), QTextCursor::KeepAnchor);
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

bool TextView::becomeFirstResponder()
{
    if (m_editing)
        return true;
    if (!m_editable || !isEnabled() || !isUserInteractionEnabled())
        return false;
    if (TextInput* other = TextInput::current(); other && other != this && !other->resignFirstResponder())
        return false;
    if (m_delegate && !m_delegate->textViewShouldBeginEditing(this))
        return false;
    m_beginApproved = true;
    m_editor->setFocus(Qt::OtherFocusReason);
    m_beginApproved = false;
    if (!m_editing)
        beginEditing();
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!m_editing)
        return true;
    if (m_delegate && !m_delegate->textViewShouldEndEditing(this))
        return false;
    finishEditing();
    return true;
}

void TextView::endEditingNow()
{
    if (m_editing)
        finishEditing();
}

void TextView::beginEditing()
{
    if (m_editing)
        return;
    if (TextInput* other = TextInput::current(); other && other != this)
        TextInput::endEditing(nullptr, true);
    m_editing = true;
    setCurrent(this);
    placeAccessory(true);
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
}

void TextView::finishEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_ending = true;
    if (TextInput::current() == this)
        setCurrent(nullptr);
    // Also in a window that is not active, where the editor holds its window's focus without having the
    // application's: left there, the keys would still reach it, and the window's return would begin editing
    // again.
    m_editor->clearFocus();
    m_ending = false;
    placeAccessory(false);
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
}

void TextView::placeAccessory(bool show)
{
    if (!m_accessory)
        return;
    if (!show) {
        // Hidden where it stands, never moved back into this view: editing may end while the view's screen is
        // torn down, when its window is no window a widget may move into any more (see TextField).
        m_accessory->hide();
        return;
    }
    QWidget* top = window();
    m_accessory->setParent(top);
    const QRectF keyboard = Keyboard::shared().shownFrame();
    const int h = std::max({ m_accessory->height(), m_accessory->sizeHint().height(), 1 });
    m_accessory->setGeometry(0, int(std::min<double>(keyboard.top(), top->height())) - h, top->width(), h);
    m_accessory->show();
    m_accessory->raise();
}

bool TextView::offerChange(TextRange range, const QString& replacement)
{
    return !m_delegate || m_delegate->textViewShouldChangeText(this, range, replacement);
}

void TextView::didChangeByUser()
{
    m_editor->viewport()->update();
    QPointer<TextView> self(this);
    if (m_delegate)
        m_delegate->textViewDidChange(this);
    if (self)
        Q_EMIT textChanged();
}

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
    TextRange range = textinput::changedRange(before, after, cursor, &replacement);
    if (selection.length > 0 && after == QString(before).remove(selection.location, selection.length)) {
        range = selection;
        replacement.clear();
    }
    // Text that came another way than the keys (an input method's commit, a drop) is held to what the
    // view's keyboard can type, as typed text is: a number pad gives no letters.
    const bool typeable = replacement.isEmpty() || replacement == QStringLiteral("\n")
        || textinput::filtered(replacement, m_keyboardType, QString(before).remove(range.location, range.length))
            == replacement;
    if (!typeable || !offerChange(range, replacement)) {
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
    TextRange range = selectedRange();
    const QString current = text();
    if (range.length == 0) {
        if (range.location == 0)
            return;
        const int grapheme = text::graphemeIndexOfUtf16Offset(current, range.location - 1);
        const qsizetype start = text::utf16OffsetOfGrapheme(current, grapheme);
        range = { start, range.location - start };
    }
    if (!offerChange(range, QString()))
        return;
    QTextCursor c = m_editor->textCursor();
    c.setPosition(int(range.location));
    c.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    m_editor->setTextCursor(c);
    didChangeByUser();
}

} // namespace platform
