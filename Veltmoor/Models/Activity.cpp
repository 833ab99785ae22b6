#include "Veltmoor/Models/Activity.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/Decimal.h"
#include "platform/core/Json.h"

#include <cmath>

const QString Activity::kUnitPrice = QStringLiteral("price");
const QString Activity::kUnitTitle = QStringLiteral("title");
const QString Activity::kUnitTime = QStringLiteral("time");
const QString Activity::kUnitTerminus = QStringLiteral("terminus");
const QString Activity::kUnitLinks = QStringLiteral("links");
const QString Activity::kUnitPercentChange = QStringLiteral("pct_change");
const QString Activity::kUnitPercentChangeText = QStringLiteral("pct_change_text");

Activity::Activity(const QJsonObject& rawData)
{
    if (auto number = platform::json::number(rawData, kUnitPrice); number && std::isfinite(*number))
        price = *number;
    title = platform::json::string(rawData, kUnitTitle).value_or(QString());
    if (auto text = platform::json::string(rawData, kUnitTime)) {
        time = *text;
        date = Date::dateFromISO8601(time);
    }
    isTerminus = platform::json::boolean(rawData, kUnitTerminus).value_or(false);
    if (auto elements = platform::json::array(rawData, kUnitLinks)) {
        for (const QJsonValue& element : *elements) {
            if (element.isObject())
                m_links.append(Link(element.toObject()));
        }
    }
    if (auto change = platform::json::number(rawData, kUnitPercentChange); change && std::isfinite(*change))
        m_change = change;
    m_changeTitle = platform::json::string(rawData, kUnitPercentChangeText);
}

std::optional<QString> Activity::dateString() const
{
    if (!date || !date->isValid())
        return std::nullopt;
    // The shared formatters: a formatter costs far more to build than a text, and a scrolled timeline asks
    // for two texts a row.
    return Constants::Date::Formatter().standardStringFromTwoDigitYear(*date);
}

std::optional<QString> Activity::priceString() const
{
    auto text = Constants::sharedFullCurrencyFormatter().string(platform::Decimal::fromDouble(price));
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<Link> Activity::links(int index) const
{
    if (index < 0 || index >= m_links.size())
        return std::nullopt;
    return m_links.at(index);
}

std::optional<bool> Activity::isPercentChangeIncrease() const
{
    if (!m_change)
        return std::nullopt;
    return *m_change >= 0;
}

std::optional<QString> Activity::percentChangeText() const
{
    if (!m_change || *m_change == 0 || !m_changeTitle)
        return std::nullopt;
    QString number = platform::json::shortestText(std::abs(*m_change));
    // Whole values keep one fraction digit ("5.0"); exponent forms are left as they are.
    if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
        number += QStringLiteral(".0");
    return number + QStringLiteral("% ") + *m_changeTitle;
}
