#pragma once

#include <QtGlobal>

// What a row of the client groups screen asks of the screen: switch its group on or off.
class ClientGroupsCellDelegate
{
public:
    virtual ~ClientGroupsCellDelegate() = default;
    virtual void cellTapped(qint64 groupId) = 0;
};
