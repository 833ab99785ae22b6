#pragma once

#include "Veltmoor/Network/APIClient.h"

#include <QString>
#include <QStringList>

// What the tag editor asks of the service for one tag at a time.
class EditTagsViewModel
{
public:
    // POST "/tags/set_tag" with {"tag": {"type", "id": ids, "name", "add"}}: puts the tag named `name` on
    // the items, or takes it off them. The answer object goes to dictionaryClosure, any failure to
    // errorClosure, both on the main thread.
    static APIClient::RequestHandle setTag(const QString& name, bool addTag, const QString& type,
        const QStringList& ids, APIClient::DictionaryClosure dictionaryClosure, APIClient::ErrorClosure errorClosure);
};
