#include "GeographicalScope.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace {

// The service's neighborhood object keys, shared by the three kinds.
const QString kIdKey = QStringLiteral("id");
const QString kNameKey = QStringLiteral("name");

} // namespace

std::optional<qint64> geographyInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const std::optional<qint64> number = platform::numbers::exactInteger(value.toDouble());
    if (!number || std::fabs(value.toDouble()) > 9.0e15)
        return std::nullopt;
    return number;
}

void GeographicalScope::setColor(const std::optional<QColor>& color)
{
    if (color)
        setHexColor(UIColor::toHexString(*color));
}

QString GeographicalScope::debugDescription() const
{
    return type().toString() + QStringLiteral(": ") + name() + QLatin1Char(' ')
        + (selected() ? QStringLiteral("true") : QStringLiteral("false"));
}

bool GeographicalScope::allWithinEnclosingScopeSelected() const
{
    const std::shared_ptr<GeographicalScope> parent = enclosingScope();
    if (!parent)
        return false;
    for (const auto& sibling : parent->constituentScopes()) {
        if (!sibling->selected())
            return false;
    }
    return true;
}

bool GeographicalScope::covered() const
{
    return selected() || coveringScope() != nullptr;
}

std::shared_ptr<GeographicalScope> GeographicalScope::coveringScope() const
{
    std::shared_ptr<GeographicalScope> covering;
    for (std::shared_ptr<GeographicalScope> outer = enclosingScope(); outer; outer = outer->enclosingScope()) {
        if (outer->selected())
            covering = outer;
    }
    return covering;
}

int GeographicalScope::numberOfSelected() const
{
    if (type() == GeographicalType::neighborhood)
        return selected() ? 1 : 0;
    if (selected() && type() == GeographicalType::neighborhoodGroup)
        return static_cast<int>(constituentScopes().size());
    int count = 0;
    if (selected() && type() == GeographicalType::city) {
        for (const auto& group : constituentScopes())
            count += static_cast<int>(group->constituentScopes().size());
        return count;
    }
    for (const auto& scope : constituentScopes())
        count += scope->numberOfSelected();
    return count;
}

void GeographicalScope::readScopeKeys(const QJsonObject& dict)
{
    if (const auto id = geographyInteger(dict.value(kIdKey)))
        setId(*id);
    if (dict.value(kNameKey).isString())
        setName(dict.value(kNameKey).toString());
    if (const auto referenceID = geographyInteger(dict.value(QStringLiteral("reference_id"))))
        setReferenceID(*referenceID);
    if (dict.value(QStringLiteral("color")).isString())
        setHexColor(dict.value(QStringLiteral("color")).toString());
    if (dict.value(QStringLiteral("geography_type")).isString()) {
        GeographicalType kind = type();
        kind.set(dict.value(QStringLiteral("geography_type")).toString());
        setType(kind);
    }
}

bool GeographicalScope::allConstituents(bool (GeographicalScope::*test)() const) const
{
    for (const auto& scope : constituentScopes()) {
        if (!(scope.get()->*test)())
            return false;
    }
    return true;
}
