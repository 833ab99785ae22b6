#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"

#include "platform/core/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class MinMaxView;
class QKeyEvent;

// What a pair of fields holds: it picks the keyboard, the typing rule, the checks and the messages.
// (`double_` is the decimal type: the language keeps the plain name.)
enum class InputType { none, currency, percent, number, double_, date, year };
// `large` is the search form's look; `small` a smaller grey title over a visible separator.
enum class ViewStyle { none, large, small };

// The owner of a minimum/maximum pair: it hears a typed value once editing ends, and a tap on a field that
// is chosen rather than typed (dates).
class MinMaxViewDelegate : public platform::Delegate
{
public:
    virtual ~MinMaxViewDelegate() = default;
    // The text of the field whose editing ended goes in its own argument; the other is absent.
    virtual void minMaxView(const std::optional<QString>& didUpdateMin, const std::optional<QString>& max) = 0;
    virtual void minMaxView(bool didSelectMinimum) = 0;
    virtual void didBeginEditing(MinMaxView*) { }
    virtual void didEndEditing(MinMaxView*) { }
};

// The titled pair of "minimum" and "maximum" text fields of every typed range of the search form. It decides
// which keystrokes a field takes for its input type, when a value lies outside the range or the minimum
// exceeds the maximum (red text and a one-line message under the fields, kept once the field is left), and
// what it tells its delegate. Date fields are never typed into: a tap is handed to the delegate, which writes
// the chosen "MM/dd/yyyy" date back with setMin()/setMax().
//
// A desktop has no on-screen keyboard, so the keyboard toolbar's previous, next and Done also answer to
// Shift-Tab, Tab and Enter (and Escape, which puts the pad away too) in either field; the toolbar itself is
// still attached for the platforms that show it.
class MinMaxView : public platform::View, public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit MinMaxView(QWidget* parent = nullptr);
    explicit MinMaxView(const QRectF& frame, QWidget* parent = nullptr);
    ~MinMaxView() override;

    // Outlets of the nib.
    QPointer<VeltmoorLabel> titleLabel;
    QPointer<platform::TextField> minTextField;
    QPointer<platform::TextField> maxTextField;
    QPointer<platform::View> bottomSeparatorView;
    QPointer<platform::Label> bottomMessageLabel;
    QPointer<platform::View> mainView;
    // The distance from the top to the fields (0 with the title hidden, 24 with it shown) and the fields'
    // row height; the view lays itself out from them.
    double minMaxViewTopConstraint = 24;
    double minMaxHeightConstraint = 50;
    // Set by an owner that shows the fields beside its own title: the row of fields then sits in the
    // middle of the view's height rather than at minMaxViewTopConstraint.
    bool centersFieldsVertically = false;

    platform::DelegateRef<MinMaxViewDelegate> delegate;
    // For the numeric types exactly two numbers, the lower and the upper bound; anything else is no range.
    QVariantList minMaxRange;
    // Given the text a field would hold after an edit and the field; answers whether the field should apply
    // the edit itself. The form's closures format and write the text and answer false.
    std::function<bool(const QString&, platform::TextField*)> enteredTextClosure;

    void setupSubview();

    void setMin(const std::optional<QString>& string);
    void setMax(const std::optional<QString>& string);
    void setMinPlaceholder(const std::optional<QString>& placeholder);
    void setMaxPlaceholder(const std::optional<QString>& placeholder);
    void setInputType(InputType type) { m_inputType = type; }
    InputType inputType() const { return m_inputType; }
    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return m_styleType; }
    void hideTitle(bool hide = true);

    double messageViewHeight() const;
    void validateTextFields();
    std::optional<double> getMinValue() const;
    std::optional<double> getMaxValue() const;
    std::optional<double> integer(const std::optional<QString>& text) const;
    bool isValidTextField(platform::TextField* textField);
    bool areValidTextFields(platform::TextField* minField, platform::TextField* maxField);
    void showErrorMessage(const std::optional<QString>& errorMessage);
    // The typing step of the double type: the view writes the text itself when it passes.
    void validate(const std::optional<QString>& text, platform::TextField* textField);

    // Whether the date picker being opened now was asked for from the keys (Return or Space on its field), whose
    // field then takes the caret back as the picker goes.
    bool isOpeningByKeys() const { return m_openingByKeys; }

    // The keyboard toolbar's actions.
    void previousNumberPad();
    void nextNumberPad();
    void doneWithNumberPad();
    // The toolbar attached to the field that edits now (the last one built).
    platform::Toolbar* keyboardToolbar() const { return m_keyboardToolbar; }

    // TextFieldDelegate
    bool textFieldShouldBeginEditing(platform::TextField* textField) override;
    void textFieldDidBeginEditing(platform::TextField* textField) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* textField, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldEndEditing(platform::TextField* textField) override;
    void textFieldDidEndEditing(platform::TextField* textField, EndReason reason) override;
    bool textFieldShouldReturn(platform::TextField* textField) override;
    bool textFieldShouldClear(platform::TextField* textField) override;

    // The percent rule of a deletion: a trailing " %" or "%" comes off with the digit before it, and the edit
    // range is kept inside the text. Answers the text after the edit.
    static QString percentDeletion(const QString& current, platform::TextRange range);

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTextField(platform::TextField* textField, const std::optional<QString>& string);
    std::optional<QList<double>> range() const;
    platform::Toolbar* setupKeyboardToolbar(platform::TextField* textField);
    void setupKeyboard(platform::TextField* textField);

    // What each field held before the user's changes (Ctrl+Z) and what Ctrl+Z took back (Ctrl+Shift+Z): the
    // fields write their text as they format it, which leaves the line editor no history of its own.
    struct History
    {
        QStringList undo;
        QStringList redo;
    };
    History& historyOf(platform::TextField* textField);
    // A date field's picker, as a tap on it opens it, from Return or Space on the field reached by Tab.
    void openDatePicker(platform::TextField* textField);
    // What a deleting key (Delete, Ctrl+Backspace, Ctrl+Delete, Cut) takes from the field, if anything.
    static std::optional<platform::TextRange> deletion(platform::TextField* field, const QKeyEvent* key);
    void stepHistory(platform::TextField* textField, bool back);

    InputType m_inputType = InputType::none;
    ViewStyle m_styleType = ViewStyle::none;
    QPointer<platform::Toolbar> m_keyboardToolbar;
    History m_minHistory;
    History m_maxHistory;
    // How the last field to take the focus took it: a click places the caret, the keys (Tab) select the text.
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;
    bool m_openingByKeys = false;
};
