#pragma once

#include <QString>

// The values of a sort entry's direction key.
namespace ColumnOrder {
inline const QString None = QStringLiteral("none");
inline const QString Ascending = QStringLiteral("asc");
inline const QString Descending = QStringLiteral("desc");
} // namespace ColumnOrder
