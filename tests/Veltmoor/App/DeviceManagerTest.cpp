/*
 * Checks what DeviceManager reports about the application version, the kind of screen and the
 * screen size. The shared instance keeps answers it has given, so a test sets the version first
 * and then goes through relaunchOn, which configures the device profile, resets the instance and
 * hands it back for reading. Two tests go on to change the version or the profile without a reset,
 * to show which answers stay. The fixture restores the application version after each test, since
 * it belongs to the whole process.
 */
#include "Veltmoor/App/DeviceManager.h"

#include "platform/ui/Device.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class DeviceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_version = QCoreApplication::applicationVersion(); }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(m_version);
        platform::Device::configure(platform::DeviceProfile::phone());
        // Reset last, so that reads in a later test start from the restored version and profile.
        DeviceManager::sharedInstance().reset();
    }

    // Imitates a fresh start of the app: the profile must be in place before the reset, so that
    // the first reads afterwards see it.
    static DeviceManager& relaunchOn(const platform::DeviceProfile& profile)
    {
        platform::Device::configure(profile);
        DeviceManager::sharedInstance().reset();
        return DeviceManager::sharedInstance();
    }

private:
    QString m_version;
};

TEST_F(DeviceManagerTest, VersionParts)
{
    struct Case
    {
        const char* version;
        // Empty pieces are dropped, so "3..2.1" gives 3, 2, 1; an empty version gives nullopt, not
        // an empty list.
        std::optional<QStringList> components;
        QStringList parts; // major, minor, maintenance
    };
    const Case cases[] = {
        { "3.2.1", QStringList { "3", "2", "1" }, { "3", "2", "1" } },
        { "3..2.1", QStringList { "3", "2", "1" }, { "3", "2", "1" } },
        { "4.0", QStringList { "4", "0" }, { "", "", "" } },
        { "3.2.1.4", QStringList { "3", "2", "1", "4" }, { "", "", "" } },
        { "", std::nullopt, { "", "", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.version));
        auto& device = relaunchOn(platform::DeviceProfile::phone());
        EXPECT_EQ(device.appVersion().has_value(), c.components.has_value());
        EXPECT_EQ(device.appVersionComponents(), c.components);
        EXPECT_EQ((QStringList { device.majorVersion(), device.minorVersion(), device.maintenanceVersion() }), c.parts);
    }
}

TEST_F(DeviceManagerTest, VersionIsKeptFromTheFirstRead)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("5.2.1"));
    auto& device = relaunchOn(platform::DeviceProfile::phone());
    EXPECT_EQ(device.majorVersion(), QStringLiteral("5"));
    QCoreApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    EXPECT_EQ(device.majorVersion(), QStringLiteral("5"));
    // The full version is first asked for after the change to 6.0.0, yet it is the old one:
    // reading the major version had already fixed it.
    EXPECT_EQ(device.appVersion(), QStringLiteral("5.2.1"));
}

TEST_F(DeviceManagerTest, ScreenTypesByNativeHeight)
{
    struct Case
    {
        platform::UserInterfaceIdiom idiom;
        double pointHeight;
        double scale;
        platform::ScreenClass type;
        bool sixPlus;
    };
    using I = platform::UserInterfaceIdiom;
    using S = platform::ScreenClass;
    const Case cases[] = {
        { I::phone, 568, 2, S::smallPhone, false }, // 1136 px
        { I::phone, 667, 2, S::phone, false }, // 1334 px
        { I::phone, 736, 3, S::largePhone, true }, // 2208 px
        { I::phone, 812, 3, S::phone, false }, // 2436 px: only exactly 736 points is the large phone
        { I::pad, 1024, 2, S::smallTablet, false }, // 2048 px
        { I::pad, 1112, 2, S::tablet, false }, // 2224 px
        { I::pad, 1366, 2, S::tablet, false }, // 2732 px
        { I::unspecified, 1024, 2, S::smallTablet, false }, // neither: the tablet bounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointHeight * c.scale);
        // The unspecified row also starts from the phone profile; idiom, size and scale are then
        // overwritten.
        platform::DeviceProfile profile
            = c.idiom == I::pad ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone();
        profile.idiom = c.idiom;
        profile.portraitSize = QSizeF(c.pointHeight / 2, c.pointHeight);
        profile.scale = c.scale;
        auto& device = relaunchOn(profile);
        EXPECT_EQ(device.screenType(), c.type);
        EXPECT_EQ(device.isIphone6Plus(), c.sixPlus);
        // For the unspecified idiom both this and iPad() are false, so neither is the other's
        // opposite.
        EXPECT_EQ(device.iPhone(), c.idiom == I::phone);
        EXPECT_EQ(device.iPad(), c.idiom == I::pad);
    }
}

TEST_F(DeviceManagerTest, FactsKeepTheirFirstAnswersButTheScreenSizeIsWritten)
{
    auto& device = relaunchOn(platform::DeviceProfile::phone());
    EXPECT_TRUE(device.iPhone());
    // Read before the tablet is configured, so that the phone's answer is the one kept.
    const auto type = device.screenType();
    EXPECT_DOUBLE_EQ(device.screenWidth(), 390);
    platform::Device::configure(platform::DeviceProfile::tablet());
    EXPECT_TRUE(device.iPhone());
    EXPECT_EQ(device.screenType(), type);
    EXPECT_DOUBLE_EQ(device.screenWidth(), 390) << "only the rotation observer writes the size";
    device.setScreenHeight(390);
    device.setScreenWidth(844);
    EXPECT_DOUBLE_EQ(device.screenWidth(), 844);
    EXPECT_DOUBLE_EQ(device.screenHeight(), 390);
}

} // namespace
