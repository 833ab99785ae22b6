// Stored metrics are worked out once for the device they are read on. A process that shows a phone's screens
// and then a tablet's (a test program running its tests one after another) must give the tablet its own
// metrics: a tablet modal's frame made with the phone's screen put the address search over the backdrop's
// left edge, where a tap outside it landed on it and it stayed.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstants.h"

#include "platform/ui/Device.h"

#include <gtest/gtest.h>

using namespace UIConstants;

namespace {

void useDevice(const platform::DeviceProfile& profile, platform::DeviceOrientation orientation)
{
    platform::Device::configure(profile);
    platform::Device::current().setOrientation(orientation);
    DeviceManager::sharedInstance().reset();
}

platform::DeviceProfile landscapeTablet()
{
    platform::DeviceProfile profile = platform::DeviceProfile::tablet();
    profile.portraitSize = QSizeF(768, 1024);
    profile.hasNotch = false;
    return profile;
}

struct BackToThePhone
{
    ~BackToThePhone() { useDevice(platform::DeviceProfile::phone(), platform::DeviceOrientation::portrait); }
};

} // namespace

TEST(StoredMetrics, ATabletsMetricReadFirstOnAPhoneIsTheTabletsOnTheTablet)
{
    BackToThePhone restore;
    useDevice(platform::DeviceProfile::phone(), platform::DeviceOrientation::portrait);
    // A phone's screen reads a tablet metric (the address search does as the keyboard moves).
    const QRectF onThePhone = iPad::Modal::AddressSearch::Frame.value();
    useDevice(landscapeTablet(), platform::DeviceOrientation::landscapeLeft);
    const QRectF onTheTablet = iPad::Modal::AddressSearch::Frame.value();
    EXPECT_NE(onThePhone, onTheTablet);
    // Centred on the 1024 x 768 screen, clear of its left edge where a tap outside lands.
    EXPECT_NEAR(onTheTablet.x(), 243.2, 1e-9);
    EXPECT_NEAR(onTheTablet.y(), 115.2, 1e-9);
    EXPECT_NEAR(onTheTablet.width(), 537.6, 1e-9);
    EXPECT_GT(onTheTablet.left(), 12);
}

TEST(StoredMetrics, AreWorkedOutOncePerDeviceAndKeptOnARotation)
{
    BackToThePhone restore;
    int made = 0;
    const Stored<double> width([&] {
        ++made;
        return DeviceManager::sharedInstance().screenWidth();
    });
    const struct
    {
        const char* what;
        platform::DeviceProfile profile;
        platform::DeviceOrientation orientation;
        bool rotateOnly;
        int madeAfter;
        double width;
    } steps[] = {
        { "the phone", platform::DeviceProfile::phone(), platform::DeviceOrientation::portrait, false, 1, 390 },
        { "the phone again", platform::DeviceProfile::phone(), platform::DeviceOrientation::portrait, false, 1, 390 },
        // What the app does on a rotation: the device manager follows, the stored metric is kept.
        { "the phone turned", platform::DeviceProfile::phone(), platform::DeviceOrientation::landscapeLeft, true, 1, 390 },
        { "the tablet", landscapeTablet(), platform::DeviceOrientation::landscapeLeft, false, 2, 1024 },
        { "the phone once more", platform::DeviceProfile::phone(), platform::DeviceOrientation::portrait, false, 3, 390 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.rotateOnly) {
            platform::Device::current().setOrientation(step.orientation);
            DeviceManager::sharedInstance().setScreenWidth(platform::Device::current().screenSize().width());
        } else {
            useDevice(step.profile, step.orientation);
        }
        EXPECT_DOUBLE_EQ(width.value(), step.width);
        EXPECT_DOUBLE_EQ(width.value(), step.width);
        EXPECT_EQ(made, step.madeAfter);
    }
}
