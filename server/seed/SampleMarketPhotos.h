#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace standin {

// The pictures of the sample market, drawn from their identifier alone (kind, id and number) so
// the same address always gives the same bytes, and kept after the first draw. Nothing is drawn
// at seeding: a picture costs only when someone asks for it.
class SampleMarketPhotos
{
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;
    static constexpr int kMaxNumber = 12;
    static constexpr size_t kCacheLimit = 512;

    // The PNG bytes of one picture, or nothing for a kind that is not "listing", "floorplan",
    // "building" or "agent", an id that is not positive, or a number outside 1…kMaxNumber.
    std::optional<std::string> png(const std::string& kind, std::int64_t id, int number);

    // The drawing itself, uncached.
    static std::optional<std::string> draw(const std::string& kind, std::int64_t id, int number);

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, std::string> m_cache;
    std::deque<std::string> m_order; // oldest first, so the cache stays bounded
};

} // namespace standin
