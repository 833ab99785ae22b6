#pragma once

// A text compared line by line with the golden file under tests/data that holds what it was before a change;
// with `writeVariable` set in the environment the file is written anew from it instead.
#include "support/TestPaths.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

// Each record takes `linesPerRecord` lines; a mismatch names the record's first line.
inline void expectMatchesGolden(const QString& written, QStringView dataPath, const char* writeVariable,
    qsizetype linesPerRecord = 3)
{
    const QString path = testDataPath(dataPath);
    if (qEnvironmentVariableIsSet(writeVariable)) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(written.toUtf8());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList actual = written.split(u'\n');
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected.at(i - i % linesPerRecord).toStdString());
        EXPECT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString());
    }
}

} // namespace testsupport
