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
    Form() = default;
    // A form of the definitions: {"title", "instruction", "elements": [element, …]}. Elements that
    // are not objects are skipped; an element of an unknown kind is kept as kind none.
    explicit Form(const QJsonObject& definition);

    // The texts of the keyed elements as a listing object: each under the last piece of its key,
    // in element order, so a later element with the same key wins.
    QJsonObject elementJson() const;
    // The values of the keyed elements as a report carries them (Element::jsonValue()), each under
    // the last piece of its key; elements without a value are left out.
    QJsonObject valuesJson() const;
    // Every element back to the value its definition gave; the form counts as untouched again.
    void reset();
    // Whether every element is valid.
    bool isValid() const;

    std::optional<QString> title;
    std::optional<QString> instruction;
    QList<Element> elements;
    // Set by the screen that takes the user's entries into the form.
    bool isModified = false;
};
