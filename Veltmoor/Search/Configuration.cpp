#include "Veltmoor/Search/Configuration.h"

namespace {
constexpr const char* kRawValues[] = { "duplex", "triplex", "professional", "loft", "maisonette" };
}

std::optional<Configuration> Configuration::fromRawValue(const QString& rawValue)
{
    for (int i = 0; i < int(std::size(kRawValues)); ++i) {
        if (rawValue == QLatin1String(kRawValues[i]))
            return Configuration(Value(i));
    }
    return std::nullopt;
}

QString Configuration::rawValue() const
{
    return QString::fromLatin1(kRawValues[m_value]);
}

QList<Configuration> Configuration::allCases()
{
    return { duplex, triplex, professional, loft, maisonette };
}
