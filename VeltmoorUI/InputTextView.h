#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QFont>

#include <functional>

namespace platform {
class Button;
class Label;
class Toolbar;
class AnchorConstraint;
} // namespace platform

// The editor of a long text of the report form, shown in a drawer over the form: a text view, a
// shrink button, and above the keyboard a bar with the owner's character count and "Done". The
// text view stays clear of the keyboard. Every change is offered to the owner first; the editor
// itself never cuts what the user typed.
class InputTextView : public platform::View, private platform::TextViewDelegate
{
    Q_OBJECT

public:
    // The font texts are measured in for the rows that show them.
    static QFont textViewFont();

    explicit InputTextView(QWidget* parent = nullptr);
    explicit InputTextView(const QRectF& frame, QWidget* parent = nullptr);
    ~InputTextView() override;
    static void registerNib();

    // Outlets, filled by the nib.
    platform::Button* shrinkButton = nullptr;
    platform::TextView* textView = nullptr;
    // The text view's bottom edge against the view's; the keyboard moves it.
    platform::AnchorConstraint* textViewBottomConstraint = nullptr;

    // Told that the user finished (shrink or Done); never given a button.
    std::function<void(platform::Button*)> buttonClosure;
    // Asked before every change with the text it would leave and whether it deletes.
    std::function<bool(const QString&, bool)> shouldChangeTextClosure;

    // The count at the left of the bar; its text is the owner's.
    platform::Label* countLabel();
    platform::Button* doneButton();
    platform::Toolbar* toolbar();

    void setCountLabelTextColor(const QColor& color);
    void shrinkButtonTouched(platform::Button* sender);
    void doneToolbarButtonTouched();
    // Lifts the text view's bottom above the keyboard's end frame; nothing without one.
    void keyboardWillShow(const platform::Notification& notification);
    // The text view's bottom returns to the view's bottom.
    void keyboardWillHide(const platform::Notification& notification);

private:
    void setUp();
    void finish();
    bool textViewShouldChangeText(
        platform::TextView* view, platform::TextRange range, const QString& replacement) override;

    platform::Label* m_countLabel = nullptr;
    platform::Button* m_doneButton = nullptr;
    platform::Toolbar* m_toolbar = nullptr;
    platform::ObserverToken m_showObserver;
    platform::ObserverToken m_hideObserver;
};
