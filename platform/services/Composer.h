#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform::services {

// How a composer ended, as the user left it.
enum class ComposeResult { cancelled, saved, sent, failed };

// The mail and text-message composers. A composer is opened with a prepared subject (mail only)
// and body and no recipients; the user sends, saves or cancels there, and the completion hears
// how it ended, once, on the main thread after the call has returned.
class Composer
{
public:
    enum class Kind { mail, message };
    using Completion = std::function<void(ComposeResult)>;

    static Composer& shared();
    static void setShared(std::shared_ptr<Composer> composer);

    virtual ~Composer() = default;

    virtual bool canSendMail() const = 0;
    virtual bool canSendText() const = 0;
    virtual void presentMail(QWidget* parent, const QString& subject, const QString& body, Completion completion) = 0;
    virtual void presentMessage(QWidget* parent, const QString& body, Completion completion) = 0;
};

// The desktop's form: the draft goes to the mail or messaging program as a "mailto:" or "sms:"
// address. Handing it over counts as sent; a refusal is a failure.
class LocalComposer : public Composer
{
public:
    bool canSendMail() const override;
    bool canSendText() const override;
    void presentMail(QWidget* parent, const QString& subject, const QString& body, Completion completion) override;
    void presentMessage(QWidget* parent, const QString& body, Completion completion) override;
};

// Keeps every draft it is given and ends each with the result it is told to, for tests and walks.
class RecordingComposer : public Composer
{
public:
    struct Draft
    {
        Kind kind = Kind::mail;
        QString subject;
        QString body;
    };

    bool mailAvailable = true;
    bool textAvailable = true;
    ComposeResult result = ComposeResult::sent;
    QList<Draft> drafts;

    bool canSendMail() const override { return mailAvailable; }
    bool canSendText() const override { return textAvailable; }
    void presentMail(QWidget* parent, const QString& subject, const QString& body, Completion completion) override;
    void presentMessage(QWidget* parent, const QString& body, Completion completion) override;

private:
    void finish(Completion completion);
};

} // namespace platform::services
