#include "Veltmoor/App/DeviceManager.h"

#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/VLVisualStyle.h"

#include <QCoreApplication>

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

double DeviceManager::statusBarHeight()
{
    if (!m_statusBarHeight)
        m_statusBarHeight = platform::Device::current().statusBarHeight();
    return *m_statusBarHeight;
}

platform::ScreenClass DeviceManager::screenType()
{
    if (!m_screenType)
        m_screenType = platform::Device::current().screenClass();
    return *m_screenType;
}

double DeviceManager::screenWidth()
{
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

const QStringList& DeviceManager::versionComponents()
{
    if (!m_version) {
        const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        m_version = parts.size() == 3 ? parts : QStringList { QString(), QString(), QString() };
    }
    return *m_version;
}

QString DeviceManager::majorVersion() { return versionComponents().at(0); }

QString DeviceManager::minorVersion() { return versionComponents().at(1); }

QString DeviceManager::maintenanceVersion() { return versionComponents().at(2); }

std::shared_ptr<VLVisualStyle> DeviceManager::AlertVisualStyle()
{
    if (!m_alertVisualStyle)
        m_alertVisualStyle = std::make_shared<VLVisualStyle>(AlertControllerStyle::alert);
    return m_alertVisualStyle;
}
