#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class TextInputView;

// The keyboard handling the two mail forms share (the one to a listing's agents and the one to the agents of
// several listings): a scroll view with a growing message input at its foot and a send button that the
// tablet hides while the keyboard is up.
namespace MessageFormKeyboard {

// What the message input needs of its form to stay in sight above the keyboard.
struct MessageInput {
    platform::View* root = nullptr;
    platform::ScrollView* scrollView = nullptr;
    TextInputView* input = nullptr;
    QWidget* sendButton = nullptr;
    // The tablet's form-sheet frame.
    QRectF modalFrame;
    // Grows or shrinks the input's text to the height; answers the height the input then takes in the form.
    std::function<double(TextInputView*, double)> animate;
};

// The part of the form to keep visible while the message is typed, once the form is set for typing; none
// for any other input or without a keyboard.
std::optional<QRectF> visibleFrame(const MessageInput& message, QWidget* input, const std::optional<QRectF>& keyboard);

// The same for a form with a scroll view, a message input and a send button; `animate` grows or shrinks
// the message input's text to a height.
template<class Form>
std::optional<QRectF> visibleFrame(Form& form, QWidget* input, const std::optional<QRectF>& keyboard,
    const QRectF& modalFrame, const std::function<void(TextInputView*, double)>& animate)
{
    MessageInput message;
    message.root = form.view();
    message.scrollView = form.scrollView;
    message.input = form.messageTextInputView;
    message.sendButton = form.sendButton;
    message.modalFrame = modalFrame;
    message.animate = [&form, &animate](TextInputView* field, double height) {
        animate(field, height);
        return form.inputHeight(field);
    };
    return visibleFrame(message, input, keyboard);
}

// Calls the form's keyboardWillShow and keyboardWillHide for as long as the tokens it sets live.
template<class Form>
void observe(Form* form, platform::ObserverToken& show, platform::ObserverToken& hide)
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    QPointer<Form> self(form);
    show = center.addObserver(platform::Keyboard::willShowNotification, [self](const platform::Notification& note) {
        if (self)
            self->keyboardWillShow(note);
    });
    hide = center.addObserver(platform::Keyboard::willHideNotification, [self](const platform::Notification& note) {
        if (self)
            self->keyboardWillHide(note);
    });
}

// Makes room for the keyboard below the form's content and scrolls the input being edited into sight.
template<class Form>
void keyboardWillShow(Form& form, const platform::Notification& notification)
{
    const QVariant end = notification.userInfo.value(platform::Keyboard::frameEndKey);
    if (end.typeId() != QMetaType::QRectF)
        return;
    auto* responder = platform::TextInput::currentWidget();
    if (!responder || !form.view()->isAncestorOf(responder))
        return;
    const QRectF keyboard = form.view()->convertRectFrom(end.toRectF(), form.view()->window());
    platform::EdgeInsets insets = form.scrollView->contentInset();
    insets.bottom = keyboard.height();
    form.scrollView->setContentInset(insets);
    form.scrollView->setScrollIndicatorInsets(insets);
    QRectF target = form.scrollView->contentView()->convertRectFrom(QRectF(QPointF(), responder->size()), responder);
    if (const std::optional<QRectF> visible = form.calculateTextViewVisibleFrame(responder, keyboard))
        target = *visible;
    form.scrollView->scrollRectToVisible(target, true);
    form.keyboardFrame = keyboard;
}

// An input begins editing while the keyboard may already be up.
template<class Form>
void scrollToInput(Form& form, QWidget* input)
{
    if (const std::optional<QRectF> visible = form.calculateTextViewVisibleFrame(input, form.keyboardFrame))
        form.scrollView->scrollRectToVisible(*visible, true);
}

} // namespace MessageFormKeyboard
