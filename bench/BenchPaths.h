#pragma once

#include <QString>
#include <QStringView>

// The bench/ folder of the checkout, followed by `tail` as it stands ("/../tests/data/detail/").
// The absolute path lives in one generated header read by BenchPaths.cpp alone, so that the
// benchmarks' own compiles are the same in every clone and hit the compiler cache another filled.
QString benchSourcePath(QStringView tail = {});
