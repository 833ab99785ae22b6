#include "Veltmoor/User/UnarchiverDelegate.h"

QString UnarchiverDelegate::Unknown::codingClassName()
{
    // One fixed name in every build, whatever the build's own module name.
    return QStringLiteral("Veltmoor_Production.UnarchiverDelegate.Unknown");
}

QString UnarchiverDelegate::unarchiverCannotDecodeObjectOfClassName(
    const QString& className, const QStringList& originalClasses) const
{
    Q_UNUSED(className);
    Q_UNUSED(originalClasses);
    return Unknown::codingClassName();
}
