#include "VeltmoorUtils/Enums/BoolState.h"

std::optional<BoolState> BoolState::fromRawValue(int rawValue)
{
    if (rawValue < ignore || rawValue > no)
        return std::nullopt;
    return BoolState(Value(rawValue));
}

const QList<BoolState>& BoolState::allCases()
{
    static const QList<BoolState> cases { ignore, yes, no };
    return cases;
}

std::optional<QString> BoolState::jsonValue() const
{
    switch (m_value) {
    case yes:
        return QStringLiteral("true");
    case no:
        return QStringLiteral("false");
    case ignore:
        break;
    }
    return std::nullopt;
}
