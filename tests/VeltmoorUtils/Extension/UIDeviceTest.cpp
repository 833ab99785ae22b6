/*
 * Checks device queries against made-up profiles, so that no real hardware matters. A test
 * configures the process-wide platform::Device or sets the model variable in the environment, then
 * reads the answers through UIDevice. A known model name decides the iPhone X questions, and the
 * profile's notch counts when there is no name. The fixture resets both sources so that tests do
 * not influence each other.
 */
#include "VeltmoorUtils/Extension/UIDevice.h"

#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/Device.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Restores the phone profile and the environment after each test.
class UIDeviceTest : public ::testing::Test
{
protected:
    // A variable inherited from the surrounding environment would override the profile's model, so
    // it is removed first.
    void SetUp() override { qunsetenv("SIMULATOR_MODEL_IDENTIFIER"); }
    void TearDown() override
    {
        qunsetenv("SIMULATOR_MODEL_IDENTIFIER");
        platform::Device::configure(platform::DeviceProfile::phone());
    }
    static void configure(platform::UserInterfaceIdiom idiom, QSizeF size, double scale, bool notch)
    {
        // Fields not set here keep their defaults. The model identifier is one of them, and it is
        // empty, as the first test confirms.
        platform::DeviceProfile profile;
        profile.idiom = idiom;
        profile.portraitSize = size;
        profile.scale = scale;
        profile.hasNotch = notch;
        platform::Device::configure(profile);
    }
};

} // namespace

TEST_F(UIDeviceTest, ModelIdentifierLists)
{
    // The profile has no notch, so every true result in the table below must come from the model
    // name.
    configure(platform::UserInterfaceIdiom::phone, { 375, 667 }, 2, false);
    EXPECT_EQ(UIDevice::modelName(), QString());
    EXPECT_FALSE(UIDevice::isIphoneX());
    EXPECT_FALSE(UIDevice::isIphoneXOrAbove());

    struct Case
    {
        const char* model;
        // x implies xOrAbove, but not the reverse. Names must match in full and in case:
        // "iPhone10,30" is not taken for "iPhone10,3".
        bool xOrAbove, x;
    } cases[] = {
        { "iPhone11,8", true, false },
        { "iPhone10,6", true, true },
        { "iPhone10,3", true, true },
        { "iPhone11,2", true, false },
        { "iPhone12,1", false, false }, // a later model is not listed
        { "iPhone10,30", false, false },
        { "iphone10,3", false, false },
        { "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The variable changes within one test, so modelName has to read it on each call and must
        // not cache the first answer.
        qputenv("SIMULATOR_MODEL_IDENTIFIER", c.model);
        EXPECT_EQ(UIDevice::modelName(), QString::fromUtf8(c.model));
        EXPECT_EQ(UIDevice::isIphoneXOrAbove(), c.xOrAbove);
        EXPECT_EQ(UIDevice::isIphoneX(), c.x);
    }
    EXPECT_EQ(UIDevice::iPhoneXOrAboveOffset, 34.0);
}

TEST_F(UIDeviceTest, WithoutAModelTheProfileTellsTheNotch)
{
    configure(platform::UserInterfaceIdiom::phone, { 390, 844 }, 3, true);
    EXPECT_TRUE(UIDevice::isIphoneXOrAbove());
    // A notch alone does not say which model it is, so the narrower question stays false.
    EXPECT_FALSE(UIDevice::isIphoneX());
    // The notch counts only on a phone; a pad that reports one is still not an iPhone X or above.
    configure(platform::UserInterfaceIdiom::pad, { 1024, 1366 }, 2, true);
    EXPECT_FALSE(UIDevice::isIphoneXOrAbove());

    platform::DeviceProfile profile = platform::DeviceProfile::phone();
    // With the environment variable unset, the name comes from the profile and is matched against
    // the same list.
    profile.modelIdentifier = QStringLiteral("iPhone10,3");
    profile.hasNotch = false;
    platform::Device::configure(profile);
    EXPECT_EQ(UIDevice::modelName(), QStringLiteral("iPhone10,3"));
    EXPECT_TRUE(UIDevice::isIphoneX());
}

TEST_F(UIDeviceTest, IdiomAndScreens)
{
    struct Case
    {
        platform::UserInterfaceIdiom idiom;
        QSizeF size;
        double scale;
        bool phone, pad, plus;
        // A phone's type follows its screen size, and a pad is split into mini and full by size.
        // An unspecified idiom falls through to iPad, even though its 414 by 736 screen at scale 3
        // still counts as plus. The plus test is exact: a height of 736.0001 already fails it and
        // drops the type to iPhone6OrAbove.
        ScreenType type;
    } cases[] = {
        { platform::UserInterfaceIdiom::phone, { 414, 736 }, 3, true, false, true, ScreenType::iPhone6PlusOrAbove },
        { platform::UserInterfaceIdiom::phone, { 375, 667 }, 2, true, false, false, ScreenType::iPhone6OrAbove },
        { platform::UserInterfaceIdiom::phone, { 320, 568 }, 2, true, false, false, ScreenType::iPhone5OrBelow },
        { platform::UserInterfaceIdiom::phone, { 414, 736.0001 }, 3, true, false, false, ScreenType::iPhone6OrAbove },
        { platform::UserInterfaceIdiom::pad, { 768, 1024 }, 2, false, true, false, ScreenType::iPadMini },
        { platform::UserInterfaceIdiom::pad, { 1024, 1366 }, 2, false, true, false, ScreenType::iPad },
        { platform::UserInterfaceIdiom::unspecified, { 414, 736 }, 3, false, false, true, ScreenType::iPad },
    };
    for (const Case& c : cases) {
        // The height is enough to find most rows in a failure message, but the two 736 rows look
        // alike.
        SCOPED_TRACE(c.size.height());
        configure(c.idiom, c.size, c.scale, false);
        EXPECT_EQ(UIDevice::isiPhone(), c.phone);
        EXPECT_EQ(UIDevice::isiPad(), c.pad);
        EXPECT_EQ(UIDevice::isIphone6Plus(), c.plus);
        EXPECT_EQ(UIDevice::screenType(), c.type);
    }
}

TEST_F(UIDeviceTest, MachineAndVendorIdentifiers)
{
    EXPECT_EQ(UIDevice::typeAsString(), platform::Device::machine());
    EXPECT_FALSE(UIDevice::typeAsString().isEmpty());
    // Kept out of the real preferences.
    testsupport::TempDir dir;
    platform::FileLocations::setRoot(dir.path());
    // Comes after the root has moved, so that the standard store is set up again under the
    // temporary directory.
    platform::PreferenceStore::resetStandard();
    const QString vendor = UIDevice::vendorID();
    // 36 characters is the length of a UUID written with its hyphens.
    EXPECT_EQ(vendor.size(), 36);
    // A second call must give the same identifier, not a fresh one.
    EXPECT_EQ(UIDevice::vendorID(), vendor);
    platform::PreferenceStore::resetStandard();
}

TEST(ScreenTypeTest, RawValuesAreTheCaseNames)
{
    // Every case must survive the trip to its text and back, which also means that no two cases
    // share a text.
    for (ScreenType type : ScreenType::allCases())
        EXPECT_EQ(ScreenType::fromRawValue(type.rawValue()), type);
    EXPECT_EQ(ScreenType::allCases().size(), 5);
    EXPECT_EQ(ScreenType::fromRawValue(QStringLiteral("iPad")), ScreenType::iPad);
    // The lookup is exact: other capitals, a space at either end or an empty text give no value.
    for (const char* text : { "ipad", "IPAD", " iPad", "iPad ", "" })
        EXPECT_EQ(ScreenType::fromRawValue(QString::fromUtf8(text)), std::nullopt) << text;
}
