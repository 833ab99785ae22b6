/*
 * Builds made-up people, users and client groups for development from fixed texts, the caller's
 * arguments and the app's own table of contact groups.
 */
#include "Veltmoor/App/TestObjects.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/People/ClientGroup.h"

#include "Veltmoor/User/User.h"

#include <QJsonObject>
#include <QRandomGenerator>

namespace TestObjects {

const QStringList& names()
{
    static const QStringList list {
        QStringLiteral("Ada Lindqvist"),
        QStringLiteral("Bram Okafor"),
        QStringLiteral("Clara Moreau"),
        QStringLiteral("Dev Raman"),
        QStringLiteral("Elif Aydin"),
        QStringLiteral("Felix Braun"),
        QStringLiteral("Grace Whitfield"),
        QStringLiteral("Hugo Marchetti"),
        QStringLiteral("Ines Carvalho"),
        QStringLiteral("Jonah Pike"),
    };
    return list;
}

int randomIntInRange(int low, int high)
{
    // A reversed range, or one of a single number, gives `low` without a draw. The sum below is
    // done in 64 bits, so a `high` at the top of int does not overflow; 1 and 3 draw from 1 up to,
    // but not including, 4.
    if (high <= low)
        return low;
    // bounded() is unbiased; the upper bound is exclusive there.
    return int(QRandomGenerator::global()->bounded(qint64(low), qint64(high) + 1));
}

std::shared_ptr<User> user(const QString& name)
{
    // value() gives an empty string past the end, so a one-word name has no last name. Words after
    // the second reach only the full name.
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QJsonObject raw;
    raw.insert(QStringLiteral("first_name"), words.value(0));
    raw.insert(QStringLiteral("last_name"), words.value(1));
    raw.insert(QStringLiteral("email"), QStringLiteral("sample.user@example.com"));
    auto made = std::make_shared<User>(raw);
    made->setConversationsCount(1);
    made->setCompany(QStringLiteral("Sample Realty"));
    made->setFullName(name);
    return made;
}

QList<ClientGroup> clientGroupArray()
{
    QList<ClientGroup> groups;
    // QMap is walked in ascending key order, which gives the groups their numbered order.
    const QMap<int, QString>& names = Constants::contactGroups();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        groups.append(ClientGroup { it.value(), it.key() });
    return groups;
}

} // namespace TestObjects
