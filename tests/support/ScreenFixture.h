#pragma once

// A Screen of the chosen device with one visible key window, animations instant, for the screen tests.
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/Settle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <ostream>

#include <algorithm>
#include <memory>
#include <vector>

// Readable strings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace uitest {

struct ScreenFixture
{
    explicit ScreenFixture(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
        : m_profile(profile)
    {
        live().push_back(this);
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
        testsupport::settle({ .postedSoFar = true });
        // `ui = std::make_unique<ScreenFixture>(tablet)` over a live fixture makes the new one first: this one
        // then gives the device and the clock back to the newest fixture still alive, never to the phone and
        // real time under it (a tablet's test ran on a phone so).
        std::vector<ScreenFixture*>& fixtures = live();
        fixtures.erase(std::remove(fixtures.begin(), fixtures.end(), this), fixtures.end());
        if (fixtures.empty()) {
            platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
            platform::Device::configure(platform::DeviceProfile::phone());
        } else {
            platform::Device::configure(fixtures.back()->m_profile);
        }
    }
    void show(platform::ViewController* root)
    {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
    }
    // The clock's posted calls only (the completions of instant animations); testsupport::settle runs the
    // event loop too.
    static void settle() { testsupport::settle({ .events = false }); }

    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;

private:
    static std::vector<ScreenFixture*>& live()
    {
        static std::vector<ScreenFixture*> fixtures;
        return fixtures;
    }
    platform::DeviceProfile m_profile;
};

} // namespace uitest
