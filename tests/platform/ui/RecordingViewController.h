/*
 * Appends one line per life-cycle hook, in the form "name.call", to a string list the caller
 * supplies, so several screens given the same list leave a single interleaved order that a test
 * can compare.
 */
#pragma once

// A screen that writes every life-cycle call it gets into a shared log, for the screen tests.
#include "platform/ui/ViewController.h"

#include <QStringList>

namespace uitest {

class RecordingViewController : public platform::ViewController
{
public:
    RecordingViewController(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    {
        // Reads m_name because the name parameter has already been moved from.
        setTitle(m_name);
    }

    QString name() const { return m_name; }
    int memoryWarnings = 0;

    void willMove(platform::ViewController* parent) override { note(parent ? "willMoveToParent" : "willMoveToNil"); }
    void didMove(platform::ViewController* parent) override
    {
        // Noted before the base class runs, so this entry comes ahead of anything the base call
        // triggers.
        note(parent ? "didMoveToParent" : "didMoveToNil");
        platform::ViewController::didMove(parent);
    }

protected:
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    void didReceiveMemoryWarning() override
    {
        ++memoryWarnings;
        note("didReceiveMemoryWarning");
    }

private:
    void note(const char* call)
    {
        // Without a log nothing is written, though memoryWarnings still counts. The list is not
        // owned and must outlive the screen.
        if (m_log)
            m_log->append(m_name + QLatin1Char('.') + QLatin1String(call));
    }

    QString m_name;
    QStringList* m_log;
};

} // namespace uitest
