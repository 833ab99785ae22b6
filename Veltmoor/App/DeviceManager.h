#pragma once

#include "platform/ui/Device.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class VLVisualStyle;

// What the app keeps about the device it runs on. Phone or tablet and the status-bar height
// are worked out on first read and kept; the screen size is taken on first read and set again
// by the app whenever the orientation changes.
class DeviceManager
{
public:
    static DeviceManager& sharedInstance();

    bool iPhone();
    bool iPad();
    double statusBarHeight();
    platform::ScreenClass screenType();
    // A phone whose screen is exactly 736 points high; nothing reads it but tests.
    bool isIphone6Plus();

    double screenWidth();
    double screenHeight();
    void setScreenWidth(double width) { m_screenWidth = width; }
    void setScreenHeight(double height) { m_screenHeight = height; }

    // The one look every alert of the app shares: made on first read (the centred-alert style)
    // and kept; a style set here replaces it for every later alert.
    std::shared_ptr<VLVisualStyle> AlertVisualStyle();
    void setAlertVisualStyle(std::shared_ptr<VLVisualStyle> style) { m_alertVisualStyle = std::move(style); }

    // The application's short version, absent when the application has none.
    std::optional<QString> appVersion();
    // The version split at every dot with empty pieces dropped ("3..2.1" gives 3, 2, 1);
    // absent with the version.
    std::optional<QStringList> appVersionComponents();
    // The components of the application's short version ("5.2.1"); all three empty unless
    // the version has exactly three components. Worked out on first read and kept.
    QString majorVersion();
    QString minorVersion();
    QString maintenanceVersion();
    // Forgets the version components (tests set another application version).
    void resetVersion()
    {
        m_version.reset();
        m_appVersion.reset();
    }
    // The orientation a screen last asked the device to take (closing the photo gallery does): kept,
    // not applied, since a desktop window does not turn. None until asked.
    void setRequestedOrientation(platform::DeviceOrientation orientation) { m_requestedOrientation = orientation; }
    std::optional<platform::DeviceOrientation> requestedOrientation() const { return m_requestedOrientation; }

    // Forgets every kept answer, as if the process had just started (tests switch devices).
    void reset() { *this = DeviceManager(); }

private:
    DeviceManager() = default;

    std::optional<bool> m_iPhone;
    std::optional<bool> m_iPad;
    std::optional<bool> m_isIphone6Plus;
    // Outer optional: worked out yet; inner: the answer, which may be absent.
    std::optional<std::optional<QString>> m_appVersion;
    std::optional<double> m_statusBarHeight;
    std::optional<platform::ScreenClass> m_screenType;
    std::optional<double> m_screenWidth;
    std::optional<double> m_screenHeight;
    std::optional<QStringList> m_version;
    std::shared_ptr<VLVisualStyle> m_alertVisualStyle;
    std::optional<platform::DeviceOrientation> m_requestedOrientation;
    const QStringList& versionComponents();
};
