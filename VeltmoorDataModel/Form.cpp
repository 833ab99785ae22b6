#include "VeltmoorDataModel/Form.h"

#include "VeltmoorDataModel/DefinitionValues.h"
#include "platform/core/Json.h"

#include <QJsonArray>

Form::Form(const QJsonObject& definition)
    : title(definition::text(definition, u"title"))
    , instruction(definition::text(definition, u"instruction"))
{
    for (const QJsonValue& element : platform::json::array(definition, u"elements").value_or(QJsonArray()))
        if (element.isObject())
            elements.append(Element(element.toObject()));
}

QJsonObject Form::elementJson() const
{
    QJsonObject json;
    for (const Element& element : elements) {
        const std::optional<QString> jsonKey = element.jsonKey();
        if (jsonKey && element.text)
            json.insert(*jsonKey, *element.text);
    }
    return json;
}

QJsonObject Form::valuesJson() const
{
    QJsonObject json;
    for (const Element& element : elements) {
        const std::optional<QString> jsonKey = element.jsonKey();
        if (!jsonKey)
            continue;
        if (const std::optional<QJsonValue> value = element.jsonValue())
            json.insert(*jsonKey, *value);
    }
    return json;
}

void Form::reset()
{
    for (Element& element : elements)
        element.reset();
    isModified = false;
}

bool Form::isValid() const
{
    for (const Element& element : elements)
        if (!element.isValid())
            return false;
    return true;
}
