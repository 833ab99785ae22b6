#include "platform/ui/Device.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"

#include <QUuid>

#include <sys/utsname.h>

#include <algorithm>
#include <cstring>

namespace platform {

DeviceProfile DeviceProfile::phone()
{
    return DeviceProfile {};
}

DeviceProfile DeviceProfile::tablet()
{
    DeviceProfile profile;
    profile.idiom = UserInterfaceIdiom::pad;
    profile.portraitSize = QSizeF(1024, 1366);
    profile.scale = 2.0;
    profile.hasNotch = false;
    profile.model = QStringLiteral("Tablet");
    return profile;
}

Device::Device()
    : m_profile(DeviceProfile::phone())
{
}

Device& Device::current()
{
    static Device device;
    return device;
}

void Device::configure(const DeviceProfile& profile)
{
    Device& device = current();
    device.m_profile = profile;
    device.m_orientation = DeviceOrientation::portrait;
}

UserInterfaceIdiom Device::configureFromArguments(const QStringList& arguments)
{
    QString choice;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--device") && i + 1 < arguments.size()) {
            choice = arguments.at(i + 1);
            ++i;
        } else if (argument.startsWith(QLatin1String("--device="))) {
            choice = argument.mid(9);
        }
    }
    const bool tablet = choice.compare(QLatin1String("tablet"), Qt::CaseInsensitive) == 0
        || choice.compare(QLatin1String("pad"), Qt::CaseInsensitive) == 0;
    configure(tablet ? DeviceProfile::tablet() : DeviceProfile::phone());
    return current().idiom();
}

bool Device::isLandscape() const
{
    return m_orientation == DeviceOrientation::landscapeLeft || m_orientation == DeviceOrientation::landscapeRight;
}

QSizeF Device::screenSize() const
{
    return isLandscape() ? m_profile.portraitSize.transposed() : m_profile.portraitSize;
}

ScreenClass Device::screenClass(UserInterfaceIdiom idiom, const QSizeF& nativeSize, double nativeScale)
{
    const double nativeHeight = std::max(nativeSize.width(), nativeSize.height());
    if (idiom == UserInterfaceIdiom::phone) {
        // The large phones are recognised by their exact point height, not by a bound.
        if (nativeScale > 0 && nativeHeight / nativeScale == 736.0)
            return ScreenClass::largePhone;
        return nativeHeight <= 1136 ? ScreenClass::smallPhone : ScreenClass::phone;
    }
    return nativeHeight <= 2048 ? ScreenClass::smallTablet : ScreenClass::tablet;
}

ScreenClass Device::screenClass() const
{
    return screenClass(m_profile.idiom, nativeSize(), nativeScale());
}

double Device::statusBarHeight() const
{
    if (isPhone() && isLandscape())
        return 0;
    return isPhone() && m_profile.hasNotch ? 47 : 20;
}

double Device::homeIndicatorHeight() const
{
    if (!isPhone() || !m_profile.hasNotch)
        return 0;
    return isLandscape() ? 21 : 34;
}

QMarginsF Device::safeAreaInsets() const
{
    if (isPhone() && m_profile.hasNotch && isLandscape())
        return QMarginsF(47, 0, 47, homeIndicatorHeight());
    return QMarginsF(0, statusBarHeight(), 0, homeIndicatorHeight());
}

double Device::keyboardHeight() const
{
    if (isPad())
        return isLandscape() ? 352 : 398;
    if (isLandscape())
        return 209;
    return m_profile.hasNotch ? 336 : 291;
}

void Device::setOrientation(DeviceOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    NotificationCenter::defaultCenter().post(orientationDidChangeNotification, {}, this);
}

QString Device::machine()
{
    struct utsname info;
    std::memset(&info, 0, sizeof info);
    if (uname(&info) != 0)
        return {};
    return QString::fromLatin1(info.machine, static_cast<qsizetype>(strnlen(info.machine, sizeof info.machine)));
}

QString Device::identifierForVendor() const
{
    PreferenceStore& preferences = PreferenceStore::standard();
    if (const auto stored = preferences.stringValue(vendorIdentifierKey);
        stored && !QUuid::fromString(*stored).isNull())
        return *stored;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    preferences.setString(vendorIdentifierKey, made);
    return made;
}

} // namespace platform
