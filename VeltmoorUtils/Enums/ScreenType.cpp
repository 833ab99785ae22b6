#include "VeltmoorUtils/Enums/ScreenType.h"

#include <array>

namespace {

struct Row
{
    ScreenType::Value value;
    const char* rawValue;
};

constexpr std::array<Row, 5> rows { {
    { ScreenType::iPhone5OrBelow, "iPhone5OrBelow" },
    { ScreenType::iPhone6OrAbove, "iPhone6OrAbove" },
    { ScreenType::iPhone6PlusOrAbove, "iPhone6PlusOrAbove" },
    { ScreenType::iPadMini, "iPadMini" },
    { ScreenType::iPad, "iPad" },
} };

} // namespace

std::optional<ScreenType> ScreenType::fromRawValue(const QString& rawValue)
{
    for (const Row& row : rows) {
        if (rawValue == QLatin1String(row.rawValue))
            return ScreenType(row.value);
    }
    return std::nullopt;
}

QString ScreenType::rawValue() const
{
    for (const Row& row : rows) {
        if (row.value == m_value)
            return QString::fromLatin1(row.rawValue);
    }
    return {};
}

const QList<ScreenType>& ScreenType::allCases()
{
    static const QList<ScreenType> cases = [] {
        QList<ScreenType> list;
        for (const Row& row : rows)
            list.append(row.value);
        return list;
    }();
    return cases;
}
