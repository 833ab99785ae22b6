#pragma once

#include "platform/ui/View.h"

namespace platform {
class Label;
}

// The error banner of the sign-in window's forms: a box with a 1-point red border holding one message. Each
// message shows at once, stays readable for 2 seconds and then fades out over 0.4 seconds; a new message
// replaces the text at once and starts over. It starts hidden.
class AuthErrorBanner : public platform::View
{
public:
    explicit AuthErrorBanner(QWidget* parent = nullptr);

    static constexpr double fadeInDuration = 0.3;
    static constexpr double readingTime = 2.0;
    static constexpr double fadeOutDuration = 0.4;

    void showMessage(const QString& message);
    void hideMessage();
    // The text shown last (also once faded).
    QString message() const;
    platform::View* errorBoxView() const { return m_box; }
    platform::Label* errorMessageLabel() const { return m_label; }

    // The height the banner needs at `width` for its current text.
    double preferredHeight(double width) const;

protected:
    void layoutSubviews() override;

private:
    platform::View* m_box = nullptr;
    platform::Label* m_label = nullptr;
};
