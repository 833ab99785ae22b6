#pragma once

#include <QString>
#include <QStringView>

namespace testsupport {

// Where the test run finds its files. The absolute paths are this checkout's and this build tree's,
// so they live in one generated file read by TestPaths.cpp alone: a compile definition or a header
// that carried them would differ between two clones of the same commit and make every test compile
// miss the compiler cache that the other clone filled.

// tests/data of the checkout, followed by `tail` as it stands ("/tags/", "/../../resources/images").
QString testDataPath(QStringView tail = {});

// The stand-in server program built beside the tests.
QString serverBinaryPath();

} // namespace testsupport
