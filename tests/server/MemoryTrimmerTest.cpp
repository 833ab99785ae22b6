#include "http/MemoryTracer.h"
#include "http/MemoryTrimmer.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <fstream>
#include <string>

namespace {

// The memory is given back once a burst's bytes have gone and nothing is held any more, once a burst,
// off the thread that let them go, what else holds memory giving it back first.
TEST(MemoryTrimmer, MemoryIsGivenBackOnceABurstHasGoneAndNothingIsHeld)
{
    std::atomic<bool> held { true };
    std::atomic<int> givenBack { 0 };
    std::atomic<int> before { 0 };
    standin::MemoryTrimmer trimmer([&] { return !held.load(); }, 1000, [&] { givenBack += before.load() > 0 ? 1 : 100; });
    trimmer.setOnGivingBack([&] { ++before; });

    trimmer.letGo(999);
    EXPECT_EQ(trimmer.owed(), 0u); // not a burst yet
    trimmer.letGo(1);
    EXPECT_EQ(trimmer.owed(), 0u); // something is still held
    held = false;
    trimmer.letGo(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return trimmer.trims() == 1; }));
    EXPECT_EQ(givenBack.load(), 1); // after what else holds memory gave it back
    EXPECT_EQ(trimmer.owed(), 0u);

    // The count starts again from the last giving back.
    trimmer.letGo(500);
    EXPECT_EQ(trimmer.owed(), 0u);
    trimmer.letGo(500);
    ASSERT_TRUE(testsupport::waitUntil([&] { return trimmer.trims() == 2; }));
    EXPECT_EQ(before.load(), 2);
}

// Once stopped, what is let go is only counted: the connections that outlive the server's loop may
// still let theirs go.
TEST(MemoryTrimmer, WhatIsLetGoAfterTheStopIsOnlyCounted)
{
    std::atomic<int> givenBack { 0 };
    standin::MemoryTrimmer trimmer([] { return true; }, 10, [&] { ++givenBack; });
    trimmer.stop();
    trimmer.letGo(100);
    trimmer.stop();
    EXPECT_EQ(givenBack.load(), 0);
    EXPECT_EQ(trimmer.trims(), 0u);
}

// The trace writes a line every few milliseconds with what the connections hold, until it goes.
TEST(MemoryTracer, TheTraceSaysWhatTheConnectionsHold)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("trace").toStdString();
    std::atomic<int> asked { 0 };
    {
        standin::MemoryTracer tracer(path, [&] {
            ++asked;
            return standin::MemoryTracer::Held { 3 * 1024 * 1024, 1024 * 1024, 2 * 1024 * 1024, 512 * 1024, 7, 3 };
        });
        ASSERT_TRUE(testsupport::waitUntil([&] { return asked.load() >= 2; }));
    }
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find(" s: anonymous "), std::string::npos) << line;
    EXPECT_NE(line.find("bodies 3.0 (in memory 1.0), answers 2.0, read buffers 0.5; connections 7, handlers 3"), std::string::npos) << line;
    const int lines = 1 + int(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    EXPECT_GE(lines, asked.load() - 1);
}

} // namespace
