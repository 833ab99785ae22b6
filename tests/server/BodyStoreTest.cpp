#include "http/BodyStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using standin::ReceivedBody;

// Appends `whole` in pieces of `piece` bytes, handing what goes to the file to the spill thread and
// waiting for it, as a connection does after each read.
void receive(ReceivedBody& body, const std::string& whole, std::size_t piece, std::size_t declared)
{
    for (std::size_t at = 0; at < whole.size(); at += piece) {
        body.append(std::string_view(whole).substr(at, piece), declared);
        if (body.hasPending()) {
            std::atomic<bool> written { false };
            body.writePending([&] { written = true; });
            ASSERT_TRUE(testsupport::waitUntil([&] { return written.load(); }));
        }
    }
}

std::string bytes(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = char('a' + i % 23);
    return text;
}

// A body comes back whole, byte for byte, however it is cut and whether it stayed in memory or went to
// its file; what it holds never passes what its head declared, and grows by doubling when none is.
TEST(BodyStore, ABodyComesBackWholeAndHoldsWhatCameOfIt)
{
    const std::size_t first = ReceivedBody::kInMemoryBytes;
    const struct
    {
        const char* what;
        std::size_t size, piece, declared;
        bool spilled;
    } cases[] = {
        { "empty", 0, 1, 0, false },
        { "small, declared", 1000, 100, 1000, false },
        { "small, chunked", 1000, 7, 0, false },
        { "all the memory takes", first, 4096, first, false },
        { "one byte past it", first + 1, 4096, first + 1, true },
        { "large, declared, in one read", 300 * 1024, 300 * 1024, 300 * 1024, true },
        { "large, chunked, in reads", 300 * 1024, 64 * 1024, 0, true },
    };
    for (const auto& c : cases) {
        ReceivedBody body;
        const std::string whole = bytes(c.size);
        receive(body, whole, c.piece, c.declared);
        EXPECT_EQ(body.size(), c.size) << c.what;
        EXPECT_EQ(body.spilled(), c.spilled) << c.what;
        EXPECT_GE(body.held(), c.size) << c.what;
        if (c.declared > 0)
            EXPECT_LE(body.held(), std::max(c.declared, std::size_t(4096))) << c.what;
        else if (c.size > 0)
            EXPECT_LT(body.held(), 2 * c.size + 4096) << c.what;
        EXPECT_FALSE(body.failed()) << c.what;
        const std::optional<std::string> taken = body.take();
        ASSERT_TRUE(taken) << c.what;
        EXPECT_EQ(*taken, whole) << c.what;
    }
}

// What a spilled body holds in memory is only what waits for its file: the bytes once written are the
// file's, not the heap's.
TEST(BodyStore, ASpilledBodyKeepsInMemoryOnlyWhatWaitsForItsFile)
{
    ReceivedBody body;
    const std::string whole = bytes(200 * 1024);
    body.append(std::string_view(whole).substr(0, 100 * 1024), whole.size());
    ASSERT_TRUE(body.spilled());
    EXPECT_TRUE(body.hasPending());
    EXPECT_GE(body.heldInMemory(), 100 * 1024u);
    std::atomic<bool> written { false };
    body.writePending([&] { written = true; });
    EXPECT_FALSE(body.hasPending());
    EXPECT_LT(body.heldInMemory(), 64u); // an empty string's room
    ASSERT_TRUE(testsupport::waitUntil([&] { return written.load(); }));
    receive(body, whole.substr(100 * 1024), 64 * 1024, whole.size());
    EXPECT_EQ(body.held(), whole.size()); // doubled, but never past the declared length
    EXPECT_EQ(body.take().value_or(std::string()), whole);
}

// A body moved into another gives up its file and what it held; the one it replaced lets its own go.
TEST(BodyStore, AMovedBodyTakesItsBytesAlong)
{
    ReceivedBody spilled;
    const std::string whole = bytes(100 * 1024);
    receive(spilled, whole, 32 * 1024, 0);
    ReceivedBody other;
    receive(other, bytes(10), 10, 10);
    other = std::move(spilled);
    EXPECT_EQ(other.size(), whole.size());
    EXPECT_EQ(other.take().value_or(std::string()), whole);
}

} // namespace
