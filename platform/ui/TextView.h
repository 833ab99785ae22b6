#pragma once

#include "platform/core/AttributedString.h"
#include "platform/ui/Delegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

class QPlainTextEdit;

namespace platform {

class TextView;

// Answers a text view asks while it is edited; every method has the platform's default answer.
class TextViewDelegate : public Delegate
{
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView*) { return true; }
    virtual void textViewDidBeginEditing(TextView*) { }
    virtual bool textViewShouldEndEditing(TextView*) { return true; }
    virtual void textViewDidEndEditing(TextView*) { }
    // `range` is in UTF-16 units of the text before the change; the return key offers "\n".
    virtual bool textViewShouldChangeText(TextView*, TextRange /*range*/, const QString& /*replacement*/)
    {
        return true;
    }
    virtual void textViewDidChange(TextView*) { }
    // A hardware keyboard's Return (or keypad Enter) in the view, alone or with Ctrl: true when the delegate
    // took it as its form's action (a chat's send), and nothing is typed. Not taken, Return alone starts a new
    // line; Shift+Return always does and is not offered here.
    virtual bool textViewShouldTakeReturn(TextView*, bool /*withControl*/) { return false; }
};

// Multi-line text input over a QPlainTextEdit, with a placeholder shown while the text is empty, the same
// refusable-change delegate as a text field, and an accessory view shown above the keyboard while editing.
class TextView : public View, public TextInput
{
    Q_OBJECT

public:
    // What dragging the content does to the keyboard: nothing, or close it (end editing).
    enum class KeyboardDismissMode { none, onDrag };

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    QString text() const;
    // Not offered to the delegate.
    void setText(const QString& text);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor& color);
    QFont placeholderFont() const { return m_placeholderFont.value_or(font()); }
    void setPlaceholderFont(const QFont& font);
    bool isPlaceholderVisible() const { return text().isEmpty() && !m_placeholder.isEmpty(); }
    QFont font() const;
    void setFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    EdgeInsets textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    KeyboardDismissMode keyboardDismissMode() const { return m_dismissMode; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { m_dismissMode = mode; }

    TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }
    QWidget* inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(QWidget* view);

    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);
    // Vertical scroll position in points.
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset);
    // Height of the whole text laid out at the view's width (with the insets).
    QSizeF contentSize() const;

    bool isEditing() const { return m_editing; }
    bool canBecomeFirstResponder() const override
    {
        return m_editable && isEnabled() && isUserInteractionEnabled();
    }

    // Typed input, as keys give it.
    void insertText(const QString& text) override;
    void deleteBackward() override;

    QPlainTextEdit* textEdit() const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

Q_SIGNALS:
    void textChanged();

protected:
    void layoutSubviews() override;
    // A press on the view's own margins around the text edits as a press on the text does.
    void mousePressEvent(QMouseEvent* event) override;
    QWidget* inputWidget() override { return this; }
    QWidget* editorWidget() const override;
    bool delegateShouldBeginEditing() override;
    bool delegateShouldEndEditing() override;
    void beginEditing() override;
    void finishEditing() override;
    void changeEvent(QEvent* event) override;

private:
    class Editor;
    friend class Editor;

    bool offerChange(TextRange range, const QString& replacement);
    void guardedEdit(const std::function<void()>& edit);
    void didChangeByUser();
    void applyPalette();
    // An accessory that says no height of its own still takes a line.
    static constexpr int accessoryFallbackHeight = 1;

    Editor* m_editor = nullptr;
    QPointer<QWidget> m_accessory;
    QString m_placeholder;
    QColor m_placeholderColor { 60, 60, 67, 76 };
    std::optional<QFont> m_placeholderFont;
    QColor m_textColor;
    bool m_editable = true;
    bool m_scrollEnabled = true;
    EdgeInsets m_inset { 8, 0, 8, 0 };
    KeyboardType m_keyboardType = KeyboardType::standard;
    KeyboardDismissMode m_dismissMode = KeyboardDismissMode::none;
    DelegateRef<TextViewDelegate> m_delegate;
};

} // namespace platform
