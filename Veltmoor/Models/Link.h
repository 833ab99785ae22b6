#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A link shown with an event of a unit's history: a label and the address it opens.
class Link
{
public:
    static const QString kUnitLinkText;
    static const QString kUnitURL;

    Link() = default;
    explicit Link(const QJsonObject& rawData);

    std::optional<QString> text;
    std::optional<QString> urlString;

    friend bool operator==(const Link&, const Link&) = default;
};
