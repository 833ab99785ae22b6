#pragma once

#include "platform/core/AttributedString.h"
#include "platform/core/Text.h"
#include "platform/ui/Control.h"

#include <QPointer>

#include <functional>

class QLineEdit;

namespace platform {

class Button;

// Anything that takes typed text while it is the first responder. At most one is at a time.
class TextInput
{
public:
    virtual ~TextInput();
    virtual bool becomeFirstResponder() = 0;
    // Asks the delegate first; false when it wants to keep editing.
    virtual bool resignFirstResponder() = 0;
    virtual bool isFirstResponder() const = 0;
    // Whether a tap may begin editing here now (enabled, touchable and, for text views, editable).
    virtual bool canBecomeFirstResponder() const = 0;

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
    virtual void endEditingNow() = 0;
    virtual QWidget* inputWidget() = 0;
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

} // namespace textinput

class TextField;

// Answers a text field asks while it is edited. Every method has the platform's default answer.
class TextFieldDelegate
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
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override { return m_editing; }
    bool canBecomeFirstResponder() const override { return isEnabled() && isUserInteractionEnabled(); }

    // The user's input, as keys would give it (tests and on-screen keypads): filtered by the keyboard type and
    // offered to the delegate first.
    void insertText(const QString& text);
    void deleteBackward();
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
    void endEditingNow() override;
    QWidget* inputWidget() override;

private:
    class Editor;
    friend class Editor;

    void beginEditing();
    void finishEditing(TextFieldDelegate::EndReason reason);
    bool offerChange(TextRange range, const QString& replacement);
    void guardedEdit(const std::function<void()>& edit);
    void textDidChangeByUser();
    void updateAccessories();
    void applyPalette();
    void placeAccessory(bool show);
    static bool visibleIn(TextFieldViewMode mode, bool editing);

    Editor* m_editor = nullptr;
    Button* m_clearButton = nullptr;
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_accessory;
    AttributedString m_placeholder;
    QColor m_textColor;
    TextAlignment m_alignment = TextAlignment::Natural;
    BorderStyle m_borderStyle = BorderStyle::none;
    TextFieldDelegate* m_delegate = nullptr;
    bool m_secure = false;
    KeyboardType m_keyboardType = KeyboardType::standard;
    ReturnKeyType m_returnKeyType = ReturnKeyType::standard;
    bool m_returnAutomatically = false;
    bool m_autocorrection = true;
    TextFieldViewMode m_clearMode = TextFieldViewMode::never;
    TextFieldViewMode m_leftMode = TextFieldViewMode::never;
    bool m_editing = false;
    bool m_beginApproved = false;
    bool m_ending = false;
};

} // namespace platform
