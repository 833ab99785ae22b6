#pragma once

#include <QtGlobal>

// What a row of the group picker asks of the picker: record a choice, and close a moment later.
class ClientGroupSelectionTableViewCellDelegate
{
public:
    virtual ~ClientGroupSelectionTableViewCellDelegate() = default;
    virtual void setClientGroup(qint64 groupId) = 0;
    virtual void shouldDismissAfterDelay() = 0;
};
