// Renders each kind of progress HUD over a screen of the app, on a phone and on a tablet, to gallery/hud-*.png.
#include "HUDTestScreen.h"

#include "Veltmoor/ZarHUD/HUDContentType.h"
#include "Veltmoor/ZarHUD/ProgressView.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace platform;
using hudtest::TestScreen;

namespace {

struct Kind
{
    const char* name;
    std::function<View*()> make;
    double settle; // seconds into the show at which the picture is taken
};

void renderAll(const DeviceProfile& profile, const char* device)
{
    const Kind kinds[] = {
        { "progress", [] { return HUDContentType::labeledProgress("Loading", {}).makeContentView(); }, 0.35 },
        { "success", [] { return HUDContentType::labeledSuccess("Saved", "Your search is saved").makeContentView(); },
            1.2 },
        { "error", [] { return HUDContentType::labeledError("Failed", "Please try again").makeContentView(); }, 1.2 },
        { "label", [] { return HUDContentType::label("Checking the listing's availability").makeContentView(); },
            0.35 },
        { "system-activity", [] { return HUDContentType::systemActivity().makeContentView(); }, 0.35 },
        { "launch-progress", [] { return static_cast<View*>(new ProgressView); }, 1.25 },
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TestScreen screen(profile);
        // Something of the app beneath, so the panel is seen over content.
        auto* heading = new Label(QStringLiteral("Upper West Side · 1,204 listings"));
        heading->setFont(QFont(heading->font().family(), 17));
        screen.root->view()->addSubview(heading);
        heading->setFrame(QRectF(20, 70, screen.root->view()->width() - 40, 30));
        ZarHUD hud(false);
        hud.setContentView(kind.make());
        hud.show(std::nullopt);
        TestScreen::advance(kind.settle);
        ASSERT_TRUE(hud.isVisible());
        const QImage picture = screen.screen->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const QString path = hudtest::galleryPath(
            QStringLiteral("hud-%1-%2.png").arg(QString::fromLatin1(kind.name), QString::fromLatin1(device)));
        EXPECT_TRUE(picture.save(path));
        hud.hide(false);
    }
}

TEST(ZarHUDGalleryTest, PhoneAndTablet)
{
    renderAll(DeviceProfile::phone(), "phone");
    renderAll(DeviceProfile::tablet(), "tablet");
}

} // namespace
