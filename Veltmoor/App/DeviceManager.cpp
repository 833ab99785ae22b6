/*
 * Answers questions about the device, screen and app version from one shared object. Each kept
 * answer sits in an optional or pointer that is filled when found empty and returned from then on,
 * so a later change in the device goes unnoticed until a setter or reset intervenes.
 */
#include "Veltmoor/App/DeviceManager.h"

#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"

#include <QCoreApplication>

#include <algorithm>

DeviceManager& DeviceManager::sharedInstance()
{
    static DeviceManager instance;
    return instance;
}

bool DeviceManager::iPhone()
{
    if (!m_iPhone)
        m_iPhone = platform::Device::current().isPhone();
    return *m_iPhone;
}

bool DeviceManager::iPad()
{
    if (!m_iPad)
        m_iPad = platform::Device::current().isPad();
    return *m_iPad;
}

double DeviceManager::statusBarHeight()
{
    if (!m_statusBarHeight)
        m_statusBarHeight = platform::Device::current().statusBarHeight();
    return *m_statusBarHeight;
}

platform::ScreenClass DeviceManager::screenType()
{
    if (!m_screenType) {
        // The phone question is the kept answer, so a later idiom change cannot mix the two.
        const auto& device = platform::Device::current();
        // Whatever is not a phone is measured as a pad, even an idiom that is neither.
        const auto idiom = iPhone() ? platform::UserInterfaceIdiom::phone : platform::UserInterfaceIdiom::pad;
        m_screenType = platform::Device::screenClass(idiom, device.nativeSize(), device.nativeScale());
    }
    return *m_screenType;
}

bool DeviceManager::isIphone6Plus()
{
    if (!m_isIphone6Plus) {
        const auto& device = platform::Device::current();
        // The longer side is taken so that orientation does not matter: 2208 pixels at scale 3
        // give 736. A scale of zero answers false instead of dividing.
        const double nativeHeight = std::max(device.nativeSize().width(), device.nativeSize().height());
        m_isIphone6Plus = device.nativeScale() > 0 && nativeHeight / device.nativeScale() == 736.0;
    }
    return *m_isIphone6Plus;
}

std::optional<QString> DeviceManager::appVersion()
{
    if (!m_appVersion) {
        const QString version = QCoreApplication::applicationVersion();
        // Both branches yield an optional string, so an empty version still fills the outer
        // optional and is not looked up again.
        m_appVersion = version.isEmpty() ? std::nullopt : std::optional<QString>(version);
    }
    return *m_appVersion;
}

std::optional<QStringList> DeviceManager::appVersionComponents()
{
    const auto version = appVersion();
    if (!version)
        return std::nullopt;
    return version->split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

double DeviceManager::screenWidth()
{
    // A width set before the first read fills this slot, and UIConstants is then not asked.
    if (!m_screenWidth)
        m_screenWidth = UIConstants::ScreenWidth();
    return *m_screenWidth;
}

double DeviceManager::screenHeight()
{
    if (!m_screenHeight)
        m_screenHeight = UIConstants::ScreenHeight();
    return *m_screenHeight;
}

// The reference points into m_version, which resetVersion() and reset() clear, so it must not be
// held across them.
const QStringList& DeviceManager::versionComponents()
{
    if (!m_version) {
        const QStringList parts = appVersionComponents().value_or(QStringList());
        // Exactly three entries are stored either way, which keeps at(0) to at(2) in range:
        // "5.2.1" gives 5, 2 and 1, while "5.2" gives three empty strings.
        m_version = parts.size() == 3 ? parts : QStringList { QString(), QString(), QString() };
    }
    return *m_version;
}

QString DeviceManager::majorVersion() { return versionComponents().at(0); }

QString DeviceManager::minorVersion() { return versionComponents().at(1); }

QString DeviceManager::maintenanceVersion() { return versionComponents().at(2); }

std::shared_ptr<VLVisualStyle> DeviceManager::AlertVisualStyle()
{
    // Setting a null style therefore brings the default back at the next read.
    if (!m_alertVisualStyle)
        m_alertVisualStyle = std::make_shared<VLVisualStyle>(AlertControllerStyle::alert);
    return m_alertVisualStyle;
}
