#pragma once

#include "Veltmoor/Enums/TextStyle.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace platform {
class Label;
class Toolbar;
} // namespace platform

// A multi-line message box in the product's style: a text view with a grey placeholder over it
// while it is empty, a hairline above and below, and a Done bar above the keyboard. Its parts are
// built once, when it is first shown or laid out.
class VeltmoorTextView : public platform::View, public platform::TextViewDelegate
{
    Q_OBJECT

public:
    explicit VeltmoorTextView(const QRectF& frame = {}, QWidget* parent = nullptr);

    platform::TextView* textView() const { return m_textView; }
    platform::Label* placeholderLabel() const { return m_placeholderLabel; }
    platform::Toolbar* keyboardToolbar() const { return m_keyboardToolbar; }
    platform::View* topSeparator() const { return m_topSeparator; }
    platform::View* bottomSeparator() const { return m_bottomSeparator; }

    // Copied into the placeholder when the parts are built.
    QString placeholderText = QStringLiteral("MESSAGE");
    TextStyle textWeight = TextStyle::light;

    // Closes the keyboard (the Done button).
    void dismissKeyboard();
    bool isSetUp() const { return m_setUp; }

    void textViewDidBeginEditing(platform::TextView* textView) override;
    void textViewDidEndEditing(platform::TextView* textView) override;
    void textViewDidChange(platform::TextView* textView) override;

protected:
    void layoutSubviews() override;
    void showEvent(QShowEvent* event) override;

private:
    void setupIfNeeded();

    platform::TextView* m_textView;
    platform::Label* m_placeholderLabel;
    platform::Toolbar* m_keyboardToolbar;
    platform::View* m_topSeparator;
    platform::View* m_bottomSeparator;
    bool m_setUp = false;
};
