#pragma once

#include <QString>

// The two keys of one sort entry.
namespace ColumnKey {
inline const QString Field = QStringLiteral("field");
inline const QString Direction = QStringLiteral("dir");
} // namespace ColumnKey
