#pragma once

#include "platform/ui/View.h"

namespace platform {
class Label;
}

// The error banner of the sign-in window's forms: a box with a 1-point red border holding one message. Each
// message shows at once, stays at full strength for its reading time and then fades out over 0.4 seconds; a
// new message replaces the text at once and starts over. It starts hidden.
class AuthErrorBanner : public platform::View
{
public:
    explicit AuthErrorBanner(QWidget* parent = nullptr);

    static constexpr double fadeInDuration = 0.3;
    static constexpr double fadeOutDuration = 0.4;
    // How long `message` stays at full strength: time to notice the banner and read it through, 1.5
    // seconds and 0.06 of a second a character (some 17 characters a second), and never less than 5
    // seconds nor more than 10. A banner gone before it is read leaves the visitor not knowing what failed.
    static constexpr double shortestReadingTime = 5.0;
    static constexpr double longestReadingTime = 10.0;
    static double readingTime(const QString& message);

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
    quint64 m_fadeTimer = 0; // the pending start of the fade, 0 when none
};
