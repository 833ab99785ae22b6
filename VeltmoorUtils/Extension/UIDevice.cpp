/*
 * Answers device and screen questions from the platform's current device, with an environment
 * variable able to replace the model name. isIphoneX() and isIphoneXOrAbove() go through
 * modelName() and follow that variable, while the phone, tablet and screen queries read the
 * platform directly.
 */
#include "VeltmoorUtils/Extension/UIDevice.h"

#include "platform/ui/Device.h"

#include <QStringList>
#include <QtGlobal>

QString UIDevice::modelName()
{
    const QString simulated = qEnvironmentVariable("SIMULATOR_MODEL_IDENTIFIER");
    // A variable that is set but empty still counts: modelName() is then "", and
    // isIphoneXOrAbove() decides by the device profile instead.
    if (qEnvironmentVariableIsSet("SIMULATOR_MODEL_IDENTIFIER"))
        return simulated;
    return platform::Device::current().modelIdentifier();
}

bool UIDevice::isIphoneXOrAbove()
{
    static const QStringList notched {
        QStringLiteral("iPhone10,3"),
        QStringLiteral("iPhone10,6"),
        QStringLiteral("iPhone11,2"),
        QStringLiteral("iPhone11,4"),
        QStringLiteral("iPhone11,6"),
        QStringLiteral("iPhone11,8"),
    };
    const QString model = modelName();
    if (model.isEmpty())
        return platform::Device::current().isPhone() && platform::Device::current().hasNotch();
    return notched.contains(model);
}

bool UIDevice::isIphoneX()
{
    const QString model = modelName();
    return model == QLatin1String("iPhone10,3") || model == QLatin1String("iPhone10,6");
}

bool UIDevice::isiPhone()
{
    return platform::Device::current().isPhone();
}

bool UIDevice::isiPad()
{
    return platform::Device::current().isPad();
}

bool UIDevice::isIphone6Plus()
{
    const platform::Device& device = platform::Device::current();
    // For example, 2208 pixels at a scale of 3 give 736.
    return device.nativeSize().height() / device.nativeScale() == 736.0;
}

ScreenType UIDevice::screenType()
{
    switch (platform::Device::current().screenClass()) {
    case platform::ScreenClass::smallPhone:
        return ScreenType::iPhone5OrBelow;
    case platform::ScreenClass::phone:
        return ScreenType::iPhone6OrAbove;
    case platform::ScreenClass::largePhone:
        return ScreenType::iPhone6PlusOrAbove;
    case platform::ScreenClass::smallTablet:
        return ScreenType::iPadMini;
    case platform::ScreenClass::tablet:
        return ScreenType::iPad;
    }
    // Reached only by a value outside the cases above; with no default label, the compiler can
    // warn when a new screen class is not handled.
    return ScreenType::iPhone6OrAbove;
}

QString UIDevice::typeAsString()
{
    return platform::Device::machine();
}

QString UIDevice::vendorID()
{
    return platform::Device::current().identifierForVendor();
}
