#include "seed/PictureGenerator.h"

#include "seed/PngEncoder.h"

#include <vector>

namespace standin {

std::string PictureGenerator::png(std::uint64_t seed)
{
    // A mid-bright colour from the seed (splitmix64), so a white or black square never shows.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const unsigned char rgb[3] = { static_cast<unsigned char>(64 + (z & 0x7F)),
        static_cast<unsigned char>(64 + ((z >> 8) & 0x7F)), static_cast<unsigned char>(64 + ((z >> 16) & 0x7F)) };

    std::vector<unsigned char> pixels;
    pixels.reserve(kSize * kSize * 3);
    for (int i = 0; i < kSize * kSize; ++i)
        pixels.insert(pixels.end(), rgb, rgb + 3);
    return encodeRgbPng(kSize, kSize, pixels.data());
}

} // namespace standin
