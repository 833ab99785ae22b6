#include "PictureGenerator.h"

#include <array>

namespace standin {

namespace {

std::uint32_t crc32(const std::string& bytes, size_t from)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::string& bytes)
{
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    putBigEndian(out, crc32(out, start));
}

} // namespace

std::string PictureGenerator::png(std::uint64_t seed)
{
    // A mid-bright colour from the seed (splitmix64), so a white or black square never shows.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const char rgb[3] = { static_cast<char>(64 + (z & 0x7F)), static_cast<char>(64 + ((z >> 8) & 0x7F)),
        static_cast<char>(64 + ((z >> 16) & 0x7F)) };

    std::string raw;
    for (int y = 0; y < kSize; ++y) {
        raw.push_back(0); // no row filter
        for (int x = 0; x < kSize; ++x)
            raw.append(rgb, 3);
    }
    // zlib stream with one stored (uncompressed) deflate block: the picture is tiny.
    std::string zlib = { 0x78, 0x01, 0x01 };
    const auto length = static_cast<std::uint16_t>(raw.size());
    zlib.push_back(static_cast<char>(length & 0xFF));
    zlib.push_back(static_cast<char>(length >> 8));
    zlib.push_back(static_cast<char>(~length & 0xFF));
    zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
    zlib.append(raw);
    putBigEndian(zlib, adler32(raw));

    std::string header;
    putBigEndian(header, kSize);
    putBigEndian(header, kSize);
    header += { 8, 2, 0, 0, 0 }; // 8 bits per sample, RGB, deflate, adaptive filter, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace standin
