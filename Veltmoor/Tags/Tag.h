#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>
#include <QString>

// A user's named label on listings and buildings.
class Tag : public BaseModel
{
public:
    Tag() = default;
    // The name from "name", or from "text" when there is no "name".
    explicit Tag(const QJsonObject& rawData);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    QString m_name;
};
