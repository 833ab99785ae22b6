#include "platform/ui/TextField.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace platform {

// ---- the number pad ----

namespace {

// Set on a field's line editor while the caret stands at the start only so that a text given to a field not
// editing shows from its start.
constexpr const char* kCaretParkedAtStart = "caretParkedAtStart";

// The pad a device brings up for a number field, standing where its keyboard comes up, the field's accessory bar
// on top of it. The desktop's own keyboard types as well; a click on a key types into the field that is editing,
// as its key would. It never takes the focus, so the field keeps editing while its keys are clicked.
class NumberPad : public View
{
public:
    NumberPad(bool decimal, QWidget* parent)
        : View(parent)
        , m_decimal(decimal)
    {
        setObjectName(QStringLiteral("numberPad"));
        setFocusPolicy(Qt::NoFocus);
        Keyboard::markAsEditingKeys(this);
        setBackgroundColor(QColor(209, 212, 217));
    }

    QPointer<TextField> field;

    // The key under `point`: 0-9, 10 the decimal point (when the pad has one), 11 delete; -1 between keys.
    int keyAt(const QPointF& point) const
    {
        for (int key = 0; key < 12; ++key) {
            if (keyRect(key).contains(point) && (key != 10 || m_decimal))
                return key;
        }
        return -1;
    }
    // Where `key` stands: 1 2 3 / 4 5 6 / 7 8 9 / . 0 delete.
    QRectF keyRect(int key) const
    {
        const int slot = key == 0 ? 10 : key == 10 ? 9 : key == 11 ? 11 : key - 1;
        const double gap = 6;
        const double w = (width() - 4 * gap) / 3;
        const double h = (height() - 5 * gap - 20) / 4;
        return QRectF(gap + (slot % 3) * (w + gap), gap + (slot / 3) * (h + gap), w, h);
    }

protected:
    void draw(QPainter& painter, const QRectF&) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(Appearance::systemFont(25));
        for (int key = 0; key < 12; ++key) {
            if (key == 10 && !m_decimal)
                continue;
            const QRectF rect = keyRect(key);
            painter.setPen(Qt::NoPen);
            painter.setBrush(key == m_pressed ? QColor(170, 175, 184) : key == 11 ? QColor(171, 177, 186) : Qt::white);
            painter.drawRoundedRect(rect, 5, 5);
            painter.setPen(Qt::black);
            const QString label = key == 11 ? QStringLiteral("\u232B") : key == 10 ? QStringLiteral(".") : QString::number(key);
            painter.drawText(rect, Qt::AlignCenter, label);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        m_pressed = keyAt(event->position());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        const int key = keyAt(event->position());
        const bool typed = key >= 0 && key == m_pressed;
        m_pressed = -1;
        update();
        if (typed)
            type(key);
    }

private:
    void type(int key)
    {
        QLineEdit* editor = field ? field->findChild<QLineEdit*>() : nullptr;
        if (!editor)
            return;
        const Qt::Key code = key == 11 ? Qt::Key_Backspace : key == 10 ? Qt::Key_Period : Qt::Key(Qt::Key_0 + key);
        const QString text = key == 11 ? QString() : key == 10 ? QStringLiteral(".") : QString::number(key);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(editor, &release);
    }

    bool m_decimal;
    int m_pressed = -1;
};

QPointer<NumberPad> s_numberPad;

// Shows the pad for `field` while it edits as a number field inside a device's screen; hides it otherwise.
void placeNumberPad(TextField* field, bool editing)
{
    const bool pad = field->keyboardType() == KeyboardType::numberPad || field->keyboardType() == KeyboardType::decimalPad;
    auto* screen = qobject_cast<Screen*>(field->window());
    if (!editing || !pad || !screen) {
        if (s_numberPad && (s_numberPad->field == field || !s_numberPad->field))
            delete s_numberPad.data();
        return;
    }
    delete s_numberPad.data();
    auto* numberPad = new NumberPad(field->keyboardType() == KeyboardType::decimalPad, screen);
    numberPad->field = field;
    const QRectF keyboard = Keyboard::shared().shownFrame();
    const double top = std::min<double>(keyboard.top(), screen->height());
    numberPad->setFrame(QRectF(0, top, screen->width(), screen->height() - top));
    numberPad->show();
    numberPad->raise();
    s_numberPad = numberPad;
    if (QWidget* accessory = field->inputAccessoryView(); accessory && accessory->isVisible())
        accessory->raise();
}

} // namespace

// ---- TextInput ----

namespace {
QPointer<QWidget> s_currentWidget;
TextInput* s_current = nullptr;
} // namespace

TextInput::~TextInput()
{
    if (s_current == this)
        s_current = nullptr;
}

TextInput* TextInput::current()
{
    if (s_current && !s_currentWidget)
        s_current = nullptr;
    return s_current;
}

QWidget* TextInput::currentWidget()
{
    return current() ? s_currentWidget.data() : nullptr;
}

QWidget* TextInput::editableInputAt(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* input = dynamic_cast<TextInput*>(w))
            return input->canBecomeFirstResponder() ? w : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void TextInput::setCurrent(TextInput* input)
{
    s_current = input;
    s_currentWidget = input ? input->inputWidget() : nullptr;
}

bool TextInput::becomeFirstResponder()
{
    if (m_editing) {
        // Still editing, but the keys may have gone elsewhere meanwhile (the window lost the keyboard and
        // got it back with the focus on nothing): asked again, the field takes them back.
        if (QWidget* editor = editorWidget(); editor && !editor->hasFocus() && editor->isActiveWindow())
            editor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!canBecomeFirstResponder())
        return false;
    if (TextInput* other = TextInput::current(); other && other != this && !other->resignFirstResponder())
        return false;
    if (!delegateShouldBeginEditing())
        return false;
    m_beginApproved = true;
    editorWidget()->setFocus(Qt::OtherFocusReason);
    m_beginApproved = false;
    // Without an active window there is no focus event: editing begins all the same.
    if (!m_editing)
        beginEditing();
    return true;
}

bool TextInput::resignFirstResponder()
{
    if (!m_editing)
        return true;
    if (!delegateShouldEndEditing())
        return false;
    finishEditing();
    return true;
}

void TextInput::endEditingNow()
{
    if (m_editing)
        finishEditing();
}

bool TextInput::enterEditing()
{
    if (m_editing)
        return false;
    if (TextInput* other = TextInput::current(); other && other != this)
        TextInput::endEditing(nullptr, true);
    m_editing = true;
    setCurrent(this);
    return true;
}

bool TextInput::leaveEditing()
{
    if (!m_editing)
        return false;
    m_editing = false;
    m_ending = true;
    if (TextInput::current() == this)
        setCurrent(nullptr);
    // Also in a window that is not active, where the editor holds its window's focus without having the
    // application's: left there, the keys would still reach it, and the window's return would begin editing
    // again.
    editorWidget()->clearFocus();
    m_ending = false;
    return true;
}

void TextInput::abandonEditing()
{
    m_editing = false;
    m_ending = true;
    if (TextInput::current() == this)
        setCurrent(nullptr);
    // The focus leaves the editor now, while the input is whole (its destructor's body runs this): left to
    // the widget's own teardown, the editor's focus-out would reach an input already half destroyed.
    if (QWidget* editor = editorWidget(); editor->hasFocus())
        editor->clearFocus();
}

void TextInput::editorFocusedIn()
{
    if (m_editing || m_ending)
        return;
    if (!m_beginApproved && !delegateShouldBeginEditing()) {
        QWidget* editor = editorWidget();
        QTimer::singleShot(0, editor, [editor] { editor->clearFocus(); });
        return;
    }
    beginEditing();
}

void TextInput::editorFocusedOut(Qt::FocusReason reason)
{
    if (!m_editing || m_ending)
        return;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!delegateShouldEndEditing()) {
        // Unless the click went into another input, which began editing and so ended this one: the input
        // clicked is where the keys go.
        QWidget* editor = editorWidget();
        QTimer::singleShot(0, editor, [this, editor] {
            if (m_editing && TextInput::current() == this)
                editor->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    finishEditing();
}

bool TextInput::typeKey(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (!typed.isEmpty() && !command && typed.at(0).isPrint()) {
        event->accept();
        insertText(typed);
        return true;
    }
    if (event->key() == Qt::Key_Backspace && !command) {
        event->accept();
        deleteBackward();
        return true;
    }
    return false;
}

void TextInput::adoptAccessory(QWidget* owner, QPointer<QWidget>& slot, QWidget* view, int fallbackHeight)
{
    if (slot && slot != view)
        delete slot.data();
    slot = view;
    if (view) {
        view->setParent(owner);
        view->hide();
        if (m_editing)
            placeAccessory(owner, view, true, fallbackHeight);
    }
}

void TextInput::placeAccessory(QWidget* owner, QWidget* accessory, bool show, int fallbackHeight)
{
    if (!accessory)
        return;
    if (!show) {
        // Hidden where it stands, in the window it was shown in, never moved back into the input: editing may
        // end while the input's screen is torn down, when the input's window (a detached container that Qt is
        // deleting) is no window a widget may move into any more, and Qt would link the accessory's focus chain
        // into it. The input still owns it and deletes it with itself.
        accessory->hide();
        return;
    }
    QWidget* top = owner->window();
    accessory->setParent(top);
    Keyboard::markAsEditingKeys(accessory);
    // Above the keys the input brings up, or at the foot of the screen when it brings none up.
    const QRectF keyboard = Keyboard::shared().keysFrameFor(owner);
    const int height = std::max(accessory->height(), accessory->sizeHint().height());
    const int h = height > 0 ? height : fallbackHeight;
    accessory->setGeometry(0, int(std::min<double>(keyboard.top(), top->height())) - h, top->width(), h);
    accessory->show();
    accessory->raise();
}

bool TextInput::endEditing(QWidget* root, bool force)
{
    TextInput* input = current();
    if (!input)
        return true;
    QWidget* widget = input->inputWidget();
    if (root && widget != root && !root->isAncestorOf(widget))
        return true;
    if (force) {
        input->endEditingNow();
        return true;
    }
    return input->resignFirstResponder();
}

// ---- helpers ----

QString textinput::filtered(const QString& text, KeyboardType type, const QString& existing)
{
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    switch (type) {
    case KeyboardType::numberPad: {
        QString out;
        for (QChar c : text)
            if (isDigit(c))
                out.append(c);
        return out;
    }
    case KeyboardType::decimalPad: {
        const QString separator = QLocale().decimalPoint();
        bool hasSeparator = existing.contains(separator);
        QString out;
        for (QChar c : text) {
            if (isDigit(c)) {
                out.append(c);
            } else if (!hasSeparator && (QString(c) == separator || c == u'.' || c == u',')) {
                out.append(separator);
                hasSeparator = true;
            }
        }
        return out;
    }
    case KeyboardType::phonePad: {
        QString out;
        for (QChar c : text)
            if (isDigit(c) || QStringLiteral("+*#()- ,;").contains(c))
                out.append(c);
        return out;
    }
    default:
        return text;
    }
}

TextRange textinput::editedRange(
    const QString& before, const QString& after, qsizetype cursor, TextRange selection, QString* replacement)
{
    TextRange range = changedRange(before, after, cursor, replacement);
    if (selection.length > 0 && after == QString(before).remove(selection.location, selection.length)) {
        range = selection;
        if (replacement)
            replacement->clear();
    }
    return range;
}

bool textinput::typeable(const QString& replacement, KeyboardType type, const QString& before, TextRange range)
{
    return replacement.isEmpty() || replacement == QStringLiteral("\n")
        || filtered(replacement, type, QString(before).remove(range.location, range.length)) == replacement;
}

std::optional<TextRange> textinput::backwardDeletion(const QString& text, TextRange selection)
{
    if (selection.length > 0)
        return selection;
    if (selection.location == 0)
        return std::nullopt;
    const int grapheme = text::graphemeIndexOfUtf16Offset(text, selection.location - 1);
    const qsizetype start = text::utf16OffsetOfGrapheme(text, grapheme);
    return TextRange { start, selection.location - start };
}

TextRange textinput::clampedRange(TextRange range, qsizetype length)
{
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, length);
    const qsizetype end = std::clamp<qsizetype>(range.end(), start, length);
    return { start, end - start };
}

TextRange textinput::changedRange(const QString& before, const QString& after, qsizetype cursor, QString* replacement)
{
    const qsizetype minLength = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < minLength && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < minLength - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    TextRange range { prefix, before.size() - prefix - suffix };
    QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    // A pure deletion inside a run of equal characters could be anywhere in it: put it where the caret was.
    if (inserted.isEmpty() && range.length > 0) {
        while (
            range.location > 0 && range.end() > cursor && before.at(range.location - 1) == before.at(range.end() - 1))
            --range.location;
    }
    if (replacement)
        *replacement = inserted;
    return range;
}

// ---- the line edit inside ----

class TextField::Editor : public QLineEdit
{
public:
    explicit Editor(TextField* owner)
        : QLineEdit(owner)
        , m_owner(owner)
    {
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

    QRect caretRect() const { return cursorRect(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            m_owner->pressReturn();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            event->accept();
            QString pasted = QApplication::clipboard()->text();
            pasted.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
            m_owner->insertText(pasted);
            return;
        }
        if (m_owner->typeKey(event))
            return;
        m_owner->guardedEdit([&] { QLineEdit::keyPressEvent(event); });
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        m_owner->guardedEdit([&] { QLineEdit::inputMethodEvent(event); });
    }
    void dropEvent(QDropEvent* event) override
    {
        m_owner->guardedEdit([&] { QLineEdit::dropEvent(event); });
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!m_owner->editorPressAllowed()) {
            event->accept();
            return;
        }
        QLineEdit::mousePressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        m_owner->editorFocusedIn();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        m_owner->editorFocusedOut(event->reason());
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!text().isEmpty() || m_owner->m_placeholder.isEmpty())
            return;
        QPainter painter(this);
        TextAttributes base;
        base.font = font();
        base.foregroundColor = TextField::placeholderColor();
        AttributedString shown(m_owner->m_placeholder.string(), base);
        for (const auto& run : m_owner->m_placeholder.runs()) {
            TextAttributes a = base;
            a.merge(run.attributes);
            shown.setAttributes(a, run.range);
        }
        const QSizeF size = shown.layoutSize(0, false);
        const double x0 = std::max(0, cursorRect().center().x() - 1 + 1);
        double x = x0;
        if (m_owner->m_alignment == TextAlignment::Center)
            x = (width() - size.width()) / 2;
        else if (m_owner->m_alignment == TextAlignment::Right)
            // An empty right-aligned line puts its cursor at the right end: the placeholder ends there.
            x = std::min<double>(x0, width()) - size.width();
        painter.setClipRect(rect());
        shown.draw(painter, QRectF(x, (height() - size.height()) / 2, width() - x, size.height() + 1));
    }

private:
    TextField* m_owner;
};

// ---- TextField ----

namespace {
QImage clearImage()
{
    QImage image(QSize(34, 34), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(142, 142, 147, 200));
    p.drawEllipse(QRectF(1, 1, 15, 15));
    QPen pen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(6, 6), QPointF(11, 11));
    p.drawLine(QPointF(11, 6), QPointF(6, 11));
    return image;
}
} // namespace

TextField::TextField(QWidget* parent)
    : Control(parent)
    , m_textColor(Appearance::label())
{
    m_editor = new Editor(this);
    // A field starts editing when it is tapped or asked to, never because its window became active or
    // focus moved along a tab chain (a window coming back would otherwise begin editing its first field).
    m_editor->setFocusPolicy(Qt::ClickFocus);
    m_editor->setFont(Appearance::systemFont(17));
    m_editor->show();
    m_clearButton = new Button(Button::Type::custom, this);
    m_clearButton->setImage(clearImage());
    m_clearButton->setAccessibilityLabel(QStringLiteral("Clear text"));
    m_clearButton->addTarget(ControlEvent::touchUpInside, [this](Control*) { clear(); });
    m_clearButton->hide();
    setFocusProxy(m_editor);
    applyPalette();
    resize(200, 34);
}

TextField::~TextField()
{
    abandonEditing();
    if (m_accessory)
        delete m_accessory.data();
    if (s_numberPad && s_numberPad->field == this)
        delete s_numberPad.data();
}

QLineEdit* TextField::lineEdit() const
{
    return m_editor;
}

QWidget* TextField::inputWidget()
{
    return this;
}

QWidget* TextField::editorWidget() const
{
    return m_editor;
}

bool TextField::delegateShouldBeginEditing()
{
    return !m_delegate || m_delegate->textFieldShouldBeginEditing(this);
}

bool TextField::delegateShouldEndEditing()
{
    return !m_delegate || m_delegate->textFieldShouldEndEditing(this);
}

QString TextField::text() const
{
    return m_editor->text();
}

void TextField::setText(const QString& text)
{
    m_editor->setText(text);
    // A field that is not editing shows its text from the start, as one that ends editing does: the line
    // editor puts its caret after a text it is given, and so showed the end of a long one.
    // Editing that begins by other means than a click (which places the caret itself) finds the caret after
    // the text again, where typing goes on from (beginEditing()).
    if (!m_editing) {
        m_editor->setCursorPosition(0);
        m_editor->setProperty(kCaretParkedAtStart, true);
    }
    updateAccessories();
}

void TextField::setPlaceholder(const QString& placeholder)
{
    m_placeholder = AttributedString(placeholder);
    m_editor->update();
}

void TextField::setAttributedPlaceholder(const AttributedString& placeholder)
{
    m_placeholder = placeholder;
    m_editor->update();
}

QFont TextField::font() const
{
    return m_editor->font();
}

void TextField::setFont(const QFont& font)
{
    m_editor->setFont(font);
    invalidateIntrinsicContentSize();
}

void TextField::setTextColor(const QColor& color)
{
    m_textColor = color;
    applyPalette();
}

void TextField::applyPalette()
{
    QPalette palette = m_editor->palette();
    QColor text = m_textColor;
    if (!isEnabled())
        text = QColor(60, 60, 67, 76);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(60, 60, 67, 76));
    QColor tint = Appearance::textFieldTintColor().isValid() ? Appearance::textFieldTintColor() : tintColor();
    QColor selection = tint;
    selection.setAlpha(64);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, text);
    if (palette != m_editor->palette() || !m_editor->testAttribute(Qt::WA_SetPalette))
        m_editor->setPalette(palette);
    // Our own look: the field draws the box, the editor only the text. The colour goes in the style sheet too,
    // because an application style sheet's colour would otherwise win over the palette. A style sheet set
    // again restyles the editor from scratch, so an unchanged one (a field placed in a view, whose tint it
    // hears of) is left as it is.
    const QString sheet
        = QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; margin: 0; color: %1; }")
              .arg(text.name(QColor::HexArgb));
    if (m_editor->styleSheet() != sheet)
        m_editor->setStyleSheet(sheet);
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    Qt::Alignment a = Qt::AlignVCenter;
    a |= alignment == TextAlignment::Center ? Qt::AlignHCenter
        : alignment == TextAlignment::Right ? Qt::AlignRight
                                            : Qt::AlignLeft;
    m_editor->setAlignment(a);
}

void TextField::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    switch (style) {
    case BorderStyle::none:
        setBorderWidth(0);
        setCornerRadius(0);
        break;
    case BorderStyle::line:
        setBorderWidth(1);
        setBorderColor(QColor(0, 0, 0, 60));
        setCornerRadius(0);
        break;
    case BorderStyle::roundedRect:
        if (!backgroundColor().isValid())
            setBackgroundColor(Appearance::systemBackground());
        setBorderWidth(0.5);
        setBorderColor(QColor(60, 60, 67, 74));
        setCornerRadius(8);
        break;
    }
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    m_editor->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

int TextField::maximumLength() const
{
    return m_editor->maxLength();
}

void TextField::setMaximumLength(int length)
{
    m_editor->setMaxLength(length);
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    m_clearMode = mode;
    updateAccessories();
}

void TextField::setLeftView(QWidget* view)
{
    if (m_leftView && m_leftView != view)
        delete m_leftView.data();
    m_leftView = view;
    if (view) {
        if (view->width() <= 0 || view->height() <= 0)
            view->resize(view->sizeHint());
        view->setParent(this);
    }
    updateAccessories();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    m_leftMode = mode;
    updateAccessories();
}

void TextField::setInputAccessoryView(QWidget* view)
{
    adoptAccessory(this, m_accessory, view, accessoryFallbackHeight);
}

bool TextField::visibleIn(TextFieldViewMode mode, bool editing)
{
    switch (mode) {
    case TextFieldViewMode::never:
        return false;
    case TextFieldViewMode::whileEditing:
        return editing;
    case TextFieldViewMode::unlessEditing:
        return !editing;
    case TextFieldViewMode::always:
        return true;
    }
    return false;
}

bool TextField::isClearButtonVisible() const
{
    return !text().isEmpty() && visibleIn(m_clearMode, m_editing);
}

bool TextField::isLeftViewVisible() const
{
    return m_leftView && visibleIn(m_leftMode, m_editing);
}

void TextField::updateAccessories()
{
    m_clearButton->setVisible(isClearButtonVisible());
    if (m_leftView)
        m_leftView->setVisible(isLeftViewVisible());
    layoutSubviews();
}

void TextField::layoutSubviews()
{
    const QRectF b = bounds();
    const double pad = m_borderStyle == BorderStyle::roundedRect ? 8 : m_borderStyle == BorderStyle::line ? 4 : 0;
    double left = pad;
    double right = b.width() - pad;
    if (isLeftViewVisible()) {
        const QSizeF s = m_leftView->size();
        const double x = m_borderStyle == BorderStyle::roundedRect ? pad : 0;
        m_leftView->setGeometry(QRectF(x, (b.height() - s.height()) / 2, s.width(), s.height()).toRect());
        left = x + s.width();
    }
    if (isClearButtonVisible()) {
        const double size = std::min(b.height(), 28.0);
        right = b.width() - std::max(pad - 4, 0.0) - size;
        m_clearButton->setFrame(QRectF(right, (b.height() - size) / 2, size, size));
    }
    m_editor->setGeometry(QRectF(left, 0, std::max(0.0, right - left), b.height()).toRect());
}

void TextField::tintColorDidChange()
{
    applyPalette();
}

void TextField::stateDidChange()
{
    applyPalette();
    m_editor->setEnabled(isEnabled());
    update();
}

TextRange TextField::selectedRange() const
{
    if (m_editor->hasSelectedText())
        return { m_editor->selectionStart(), m_editor->selectionLength() };
    return { m_editor->cursorPosition(), 0 };
}

void TextField::setSelectedRange(TextRange range)
{
    const TextRange shown = textinput::clampedRange(range, text().size());
    if (shown.length > 0)
        m_editor->setSelection(int(shown.location), int(shown.length));
    else
        m_editor->setCursorPosition(int(shown.location));
}

void TextField::beginEditing()
{
    if (!enterEditing())
        return;
    if (m_editor->property(kCaretParkedAtStart).toBool()) {
        m_editor->setProperty(kCaretParkedAtStart, false);
        if (m_editor->cursorPosition() == 0 && !m_editor->hasSelectedText())
            m_editor->end(false);
    }
    updateAccessories();
    placeAccessory(this, m_accessory, true, accessoryFallbackHeight);
    QPointer<TextField> self(this);
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(this);
    if (!self)
        return;
    // After the delegate, which may have chosen the keyboard.
    placeNumberPad(this, true);
    sendActions(ControlEvent::editingDidBegin);
    if (self)
        Q_EMIT editingBegan();
}

void TextField::finishEditing(TextFieldDelegate::EndReason reason)
{
    if (!leaveEditing())
        return;
    m_editor->deselect();
    placeAccessory(this, m_accessory, false, accessoryFallbackHeight);
    placeNumberPad(this, false);
    updateAccessories();
    if (View::hasScreenBegunToGo(this))
        return;
    QPointer<TextField> self(this);
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this, reason);
    if (!self)
        return;
    sendActions(ControlEvent::editingDidEnd);
    if (self)
        Q_EMIT editingEnded();
}

bool TextField::offerChange(TextRange range, const QString& replacement)
{
    return !m_delegate || m_delegate->textFieldShouldChangeCharacters(this, range, replacement);
}

void TextField::textDidChangeByUser()
{
    updateAccessories();
    QPointer<TextField> self(this);
    sendActions(ControlEvent::editingChanged);
    if (self)
        Q_EMIT editingChanged();
}

void TextField::guardedEdit(const std::function<void()>& edit)
{
    const QString before = text();
    const TextRange selection = selectedRange();
    const int cursor = m_editor->cursorPosition();
    edit();
    const QString after = text();
    if (after == before)
        return;
    QString replacement;
    const TextRange range = textinput::editedRange(before, after, cursor, selection, &replacement);
    if (!textinput::typeable(replacement, m_keyboardType, before, range) || !offerChange(range, replacement)) {
        m_editor->setText(before);
        setSelectedRange(selection);
        return;
    }
    textDidChangeByUser();
}

void TextField::insertText(const QString& typed)
{
    if (!isEnabled())
        return;
    const TextRange range = selectedRange();
    QString current = text();
    current.remove(range.location, range.length);
    const QString accepted = textinput::filtered(typed, m_keyboardType, current);
    if (accepted.isEmpty())
        return;
    if (!offerChange(range, accepted))
        return;
    const QString before = text();
    m_editor->insert(accepted);
    if (text() != before)
        textDidChangeByUser();
}

void TextField::deleteBackward()
{
    if (!isEnabled())
        return;
    const std::optional<TextRange> range = textinput::backwardDeletion(text(), selectedRange());
    if (!range || !offerChange(*range, QString()))
        return;
    // Through the line edit's own deletion, so that undo brings it back as it brings typing back.
    m_editor->setSelection(int(range->location), int(range->length));
    m_editor->del();
    textDidChangeByUser();
}

void TextField::pressReturn()
{
    if (m_returnAutomatically && text().isEmpty())
        return;
    QPointer<TextField> self(this);
    if (m_delegate && !m_delegate->textFieldShouldReturn(this))
        return;
    if (!self)
        return;
    // Returning ends editing when someone listens for it, as on the platform.
    const bool ends = targetCount(ControlEvent::editingDidEndOnExit) > 0;
    sendActions(ControlEvent::editingDidEndOnExit);
    if (self && ends && m_editing)
        resignFirstResponder();
}

void TextField::clear()
{
    if (m_delegate && !m_delegate->textFieldShouldClear(this))
        return;
    if (!m_editing)
        becomeFirstResponder();
    if (text().isEmpty())
        return;
    m_editor->setText(QString());
    textDidChangeByUser();
}

QSizeF TextField::sizeThatFits(const QSizeF& size) const
{
    const double h = std::max(34.0, std::ceil(QFontMetricsF(font()).height() + 14));
    return QSizeF(size.width() > 0 ? size.width() : 200, h);
}

QSizeF TextField::intrinsicContentSize() const
{
    return QSizeF(-1, sizeThatFits({}).height());
}

} // namespace platform
