#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform {
class Button;
class Label;
class TextField;
class View;
} // namespace platform

class AuthErrorBanner;

// What the sign-in window's form screens (sign-in, sign-up, password reset) have alike: the header with its
// back arrow and title, the error banner above the form, one request at a time, and a tap beside the fields
// closing the keyboard.
class AuthFormViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    AuthErrorBanner* errorView() const { return m_errorView; }
    bool isRequestRunning() const { return m_requestRunning; }

    void backButtonTapped();
    void dismissKeyboard();
    void showErrorView(const QString& message);

protected:
    explicit AuthFormViewController(QObject* parent);

    // The measures a form screen lays itself out by.
    struct FormFrame
    {
        double width = 0;
        double height = 0;
        platform::EdgeInsets safe;
        double headerBottom = 0;
        // The form column: its width and its left edge.
        double formWidth = 0;
        double left = 0;
    };
    // Places the header and gives the measures of the loaded view; none before it loads.
    std::optional<FormFrame> layoutHeader();
    virtual void layoutRoot() = 0;
    // Follows a keyboard change for the text link at the bottom of the screen: its distance from the bottom
    // becomes 8 as the keyboard leaves and the keyboard's height where the keyboard would cover it.
    void moveLinkWithKeyboard(platform::View* link, double& linkBottom, const QVariantMap& userInfo);
    // The form's field that edits now, if one does: a form sent from the keyboard gives it the caret again after
    // a refusal (`keepCaretAfterRefusal`), so that the next attempt is typed where the last one was.
    QPointer<platform::TextField> editingField() const;
    // After a refusal of the form sent while `field` edited: `field` takes the caret again (none sent so
    // from a field, none given); the field at fault instead where the refusal names one.
    void keepCaretAfterRefusal(const QPointer<platform::TextField>& editing, platform::TextField* atFault = nullptr);

    platform::Button* m_backButton = nullptr;
    platform::Label* m_titleLabel = nullptr;
    AuthErrorBanner* m_errorView = nullptr;
    bool m_requestRunning = false;
};
