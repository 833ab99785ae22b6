#pragma once

#include "VeltmoorDataModel/Element.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A report form: an ordered list of elements. A value, so a screen edits its own copy and hands
// it back when the user is done.
class Form
{
public:
    // The texts of the keyed elements as a listing object: each under the last piece of its key,
    // in element order, so a later element with the same key wins.
    QJsonObject elementJson() const;

    std::optional<QString> title;
    std::optional<QString> instruction;
    QList<Element> elements;
    bool isModified = false;
};
