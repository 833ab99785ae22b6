#pragma once

#include <QString>

// One of an agent's named client groups.
struct ClientGroup
{
    QString name;
    qint64 id = 0;

    friend bool operator==(const ClientGroup&, const ClientGroup&) = default;
};
