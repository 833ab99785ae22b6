#pragma once

#include <QHash>
#include <algorithm>
#include <QList>
#include <QString>

// One of an agent's named client groups.
struct ClientGroup
{
    QString name;
    qint64 id = 0;

    friend bool operator==(const ClientGroup&, const ClientGroup&) = default;

    // The group every agent has for clients filed nowhere else; the group screens list it last.
    static inline const QString notGroupedName = QStringLiteral("Not Grouped");

    // The order in which the group screens list groups: "Not Grouped" last, the others by name in plain
    // code-point order (case-sensitive, so "Zeta" comes before "alpha").
    static bool comesBefore(const ClientGroup& a, const ClientGroup& b)
    {
        if (a.name == notGroupedName)
            return false;
        if (b.name == notGroupedName)
            return true;
        // By code point, not by UTF-16 unit: an emoji sorts after every letter of the basic plane.
        const QList<uint> left = a.name.normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> right = b.name.normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
    }
    // Every group of the table once, in that order; equal names keep the order of their identifiers, so the
    // rows do not swap places between two showings.
    static QList<ClientGroup> sorted(const QHash<qint64, ClientGroup>& groupsByIdentifier)
    {
        QList<ClientGroup> groups = groupsByIdentifier.values();
        std::sort(groups.begin(), groups.end(), [](const ClientGroup& a, const ClientGroup& b) {
            if (comesBefore(a, b))
                return true;
            if (comesBefore(b, a))
                return false;
            return a.id < b.id;
        });
        return groups;
    }
};
