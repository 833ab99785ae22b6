#pragma once

#include "platform/core/AttributedString.h"
#include "platform/core/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Delegate.h"

#include <QPointer>

#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace platform {

class Button;

// Anything that takes typed text while it is the first responder. At most one is at a time.
//
// A text field and a text view run their editing the same way, and that way lives here: who may begin and
// end, the focus their editor widget gets and loses, the keys both type alike and the accessory above the
// keyboard. Each input adds its own steps to beginning and ending and answers with its own delegate.
class TextInput
{
public:
    virtual ~TextInput();
    // Asks the input editing now to end and the delegate to begin; false when either refuses.
    virtual bool becomeFirstResponder();
    // Asks the delegate first; false when it wants to keep editing.
    virtual bool resignFirstResponder();
    virtual bool isFirstResponder() const { return m_editing; }
    // Whether a tap may begin editing here now (enabled, touchable and, for text views, editable).
    virtual bool canBecomeFirstResponder() const = 0;
    // Typed input, as keys give it.
    virtual void insertText(const QString& text) = 0;
    virtual void deleteBackward() = 0;

    // The text input editing now, if any, and the widget it is.
    static TextInput* current();
    static QWidget* currentWidget();
    // The editable text input that `widget` is or lies in, if any (a tap there is the input's).
    static QWidget* editableInputAt(QWidget* widget);
    // Ends the editing inside `root` (any when null); `force` ends it even where the delegate objects.
    static bool endEditing(QWidget* root = nullptr, bool force = false);

protected:
    static void setCurrent(TextInput* input);
    // Ends editing without asking (force).
    virtual void endEditingNow();
    virtual QWidget* inputWidget() = 0;

    // ---- What each kind of input answers for the editing they share ----
    // The editor widget inside (the line edit, the text edit): it holds the focus while editing.
    virtual QWidget* editorWidget() const = 0;
    // The delegate's answers; yes without a delegate.
    virtual bool delegateShouldBeginEditing() = 0;
    virtual bool delegateShouldEndEditing() = 0;
    // The whole of beginning and ending; each starts with enterEditing() or leaveEditing().
    virtual void beginEditing() = 0;
    virtual void finishEditing() = 0;

    // ---- The steps they share ----
    // False when editing already; else the input editing elsewhere is ended by force and this one is the
    // current input.
    bool enterEditing();
    // False when not editing; else this input is no longer the current one and its editor loses the focus.
    bool leaveEditing();
    // For an input's destructor, first of all: going away while editing ends nothing, asks the delegate
    // nothing, and takes the focus from the editor while the input is still whole.
    void abandonEditing();
    // The editor got the focus: editing begins unless the delegate refuses, and then the focus goes again.
    void editorFocusedIn();
    // The editor lost the focus by a click or a key (not because its window or a popup took it): editing
    // ends unless the delegate refuses, and then the editor takes the focus back.
    void editorFocusedOut(Qt::FocusReason reason);
    // A press in the editor while not editing begins editing; false when that was refused (the press is
    // then the input's, and goes no further).
    bool editorPressAllowed() { return m_editing || becomeFirstResponder(); }
    // A printable key and backspace, as both editors take them: through insertText() and deleteBackward(),
    // so the delegate is offered them. False for any other key.
    bool typeKey(QKeyEvent* event);
    // Takes `view` over as the accessory kept in `slot` (the one before goes), hidden until editing; see
    // placeAccessory() for `fallbackHeight`.
    void adoptAccessory(QWidget* owner, QPointer<QWidget>& slot, QWidget* view, int fallbackHeight);
    // Shows the accessory across `owner`'s window, on top of the keyboard, `fallbackHeight` high when it
    // has no height of its own; or hides it.
    static void placeAccessory(QWidget* owner, QWidget* accessory, bool show, int fallbackHeight);

    bool m_editing = false;
    // Set while becomeFirstResponder() gives the editor the focus the delegate already allowed.
    bool m_beginApproved = false;
    // Set while leaveEditing() takes the focus from the editor, and from abandonEditing() on: the editor's
    // focus then begins and ends nothing.
    bool m_ending = false;
};

enum class KeyboardType {
    standard,
    asciiCapable,
    numbersAndPunctuation,
    url,
    numberPad,
    phonePad,
    emailAddress,
    decimalPad
};
enum class ReturnKeyType { standard, go, next, search, send, done };
enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };

namespace textinput {

// What a keyboard of `type` can type of `text` (the number and decimal pads have digits only, the decimal pad
// also one decimal separator, which `existing` may already hold).
QString filtered(const QString& text, KeyboardType type, const QString& existing = {});
// The edit that turned `before` into `after`: the UTF-16 range replaced in `before` and its replacement. Where
// equal characters make it ambiguous, a deletion is placed against `cursor` (where the caret was).
TextRange changedRange(const QString& before, const QString& after, qsizetype cursor, QString* replacement);
// As changedRange(), where `selection` was selected before the edit: a selection that was deleted is the
// range, even where equal characters surround it.
TextRange editedRange(
    const QString& before, const QString& after, qsizetype cursor, TextRange selection, QString* replacement);
// Whether a keyboard of `type` could have typed `replacement` into `before` at `range` (a return of a text view
// included): text that comes another way than the keys (an input method's commit, a drop) is held to it, so a
// number pad gives no letters whatever way they come.
bool typeable(const QString& replacement, KeyboardType type, const QString& before, TextRange range);
// What backspace deletes of `text` with `selection`: the selection, else the character as the user sees it
// before the caret (which may be several UTF-16 units); nothing at the start.
std::optional<TextRange> backwardDeletion(const QString& text, TextRange selection);
// `range` moved inside a text `length` units long.
TextRange clampedRange(TextRange range, qsizetype length);

} // namespace textinput

class TextField;

// Answers a text field asks while it is edited. Every method has the platform's default answer.
class TextFieldDelegate : public Delegate
{
public:
    enum class EndReason { committed, cancelled };
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField*) { return true; }
    virtual void textFieldDidBeginEditing(TextField*) { }
    virtual bool textFieldShouldEndEditing(TextField*) { return true; }
    virtual void textFieldDidEndEditing(TextField*, EndReason) { }
    // `range` is in UTF-16 units of the text before the change; returning false refuses the change.
    virtual bool textFieldShouldChangeCharacters(TextField*, TextRange /*range*/, const QString& /*replacement*/)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField*) { return true; }
    virtual bool textFieldShouldReturn(TextField*) { return true; }
};

// A one-line text input over a QLineEdit (so input methods, the caret and selection behave as on the desktop),
// with a delegate that sees and may refuse every change the user makes, a placeholder, a clear button, a left
// view, keyboard types that filter what can be typed and an accessory view shown above the keyboard while editing.
//
// Changes made through setText() are not offered to the delegate and send no editing-changed action.
class TextField : public Control, public TextInput
{
    Q_OBJECT

public:
    enum class BorderStyle { none, line, roundedRect };

    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const { return m_placeholder.string(); }
    void setPlaceholder(const QString& placeholder);
    AttributedString attributedPlaceholder() const { return m_placeholder; }
    void setAttributedPlaceholder(const AttributedString& placeholder);
    // The colour of placeholder runs that set none.
    static QColor placeholderColor() { return QColor(60, 60, 67, 76); }
    QFont font() const;
    void setFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);

    TextFieldDelegate* delegate() const { return m_delegate; }
    // Not owned; the delegate must outlive the field or be cleared first.
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    // With an empty text the return key does nothing.
    bool enablesReturnKeyAutomatically() const { return m_returnAutomatically; }
    void setEnablesReturnKeyAutomatically(bool enables) { m_returnAutomatically = enables; }
    bool autocorrection() const { return m_autocorrection; }
    void setAutocorrection(bool on) { m_autocorrection = on; }
    int maximumLength() const;
    void setMaximumLength(int length);

    TextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    bool isClearButtonVisible() const;
    Button* clearButton() const { return m_clearButton; }
    QWidget* leftView() const { return m_leftView; }
    // The field takes `view` over; its frame size (or size hint) is kept.
    void setLeftView(QWidget* view);
    TextFieldViewMode leftViewMode() const { return m_leftMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    bool isLeftViewVisible() const;
    // Shown above the keyboard, across the window, while the field is edited; the field owns it.
    QWidget* inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(QWidget* view);

    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);

    bool isEditing() const { return m_editing; }
    bool canBecomeFirstResponder() const override { return isEnabled() && isUserInteractionEnabled(); }

    // The user's input, as keys would give it (tests and on-screen keypads): filtered by the keyboard type and
    // offered to the delegate first.
    void insertText(const QString& text) override;
    void deleteBackward() override;
    // The return key.
    void pressReturn();
    // A tap on the clear button.
    void clear();

    // The line edit inside (for focus and key events).
    QLineEdit* lineEdit() const;

    QSizeF intrinsicContentSize() const override;
    QSizeF sizeThatFits(const QSizeF& size) const override;

Q_SIGNALS:
    void editingChanged();
    void editingBegan();
    void editingEnded();

protected:
    void layoutSubviews() override;
    void tintColorDidChange() override;
    void stateDidChange() override;
    QWidget* inputWidget() override;
    QWidget* editorWidget() const override;
    bool delegateShouldBeginEditing() override;
    bool delegateShouldEndEditing() override;
    void beginEditing() override;
    void finishEditing() override { finishEditing(TextFieldDelegate::EndReason::committed); }

private:
    class Editor;
    friend class Editor;

    void finishEditing(TextFieldDelegate::EndReason reason);
    bool offerChange(TextRange range, const QString& replacement);
    void guardedEdit(const std::function<void()>& edit);
    void textDidChangeByUser();
    void updateAccessories();
    void applyPalette();
    static bool visibleIn(TextFieldViewMode mode, bool editing);
    // An accessory bar that says no height of its own is a bar this high.
    static constexpr int accessoryFallbackHeight = 44;

    Editor* m_editor = nullptr;
    Button* m_clearButton = nullptr;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_accessory;
    AttributedString m_placeholder;
    QColor m_textColor;
    TextAlignment m_alignment = TextAlignment::Natural;
    BorderStyle m_borderStyle = BorderStyle::none;
    DelegateRef<TextFieldDelegate> m_delegate;
    bool m_secure = false;
    KeyboardType m_keyboardType = KeyboardType::standard;
    ReturnKeyType m_returnKeyType = ReturnKeyType::standard;
    bool m_returnAutomatically = false;
    bool m_autocorrection = true;
    TextFieldViewMode m_clearMode = TextFieldViewMode::never;
    TextFieldViewMode m_leftMode = TextFieldViewMode::never;
};

} // namespace platform
