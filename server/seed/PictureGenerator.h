#pragma once

#include <cstdint>
#include <string>

namespace standin {

// Small stand-in pictures: a PNG of one colour chosen from a seed, so each user's picture is
// stable and tells them apart, with no image library in the server.
class PictureGenerator
{
public:
    static constexpr int kSize = 16;
    // The PNG file bytes of a kSize × kSize picture.
    static std::string png(std::uint64_t seed);
};

} // namespace standin
