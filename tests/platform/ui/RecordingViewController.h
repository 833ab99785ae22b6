#pragma once

// A screen that writes every life-cycle call it gets into a shared log, for the screen tests.
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include <ostream>

#include <memory>

// Readable strings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace uitest {

class RecordingViewController : public platform::ViewController
{
public:
    RecordingViewController(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    {
        setTitle(m_name);
    }

    QString name() const { return m_name; }
    int memoryWarnings = 0;

    void willMove(platform::ViewController* parent) override { note(parent ? "willMoveToParent" : "willMoveToNil"); }
    void didMove(platform::ViewController* parent) override
    {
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
        if (m_log)
            m_log->append(m_name + QLatin1Char('.') + QLatin1String(call));
    }

    QString m_name;
    QStringList* m_log;
};

// A Screen of the chosen device with one visible key window; animations instant.
struct ScreenFixture
{
    explicit ScreenFixture(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        platform::Device::configure(profile);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        screen = std::make_unique<platform::Screen>();
        window = new platform::Window(screen.get());
    }
    ~ScreenFixture()
    {
        platform::AnimationClock::flush();
        screen.reset();
        // Screens released by pops and dismissals go on a later turn: let them go now.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        platform::Device::configure(platform::DeviceProfile::phone());
    }
    void show(platform::ViewController* root)
    {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            platform::AnimationClock::flush();
    }

    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
};

} // namespace uitest
