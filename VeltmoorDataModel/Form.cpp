#include "VeltmoorDataModel/Form.h"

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
