/*
 * Builds a PNG in memory: rows get a filter byte each, are deflated by Qt, then wrapped into
 * length, type, data and checksum chunks, appended after the signature in the order IHDR, IDAT,
 * IEND that the format requires.
 */
#include "seed/PngEncoder.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace standin {

namespace {

// Starts at `from` so that putChunk can checksum a chunk in place, leaving out the signature,
// earlier chunks and its own length field.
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

void putBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum from `start` also covers the four type
    // bytes.
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    putBigEndian(out, crc32(out, start));
}

} // namespace

std::string encodeRgbPng(int width, int height, const unsigned char* rgb)
{
    // Each row starts with filter type 0 (none).
    QByteArray raw;
    raw.reserve(height * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.append('\0');
        // Widening y first keeps the row offset out of int arithmetic; at width 16, row 2 starts
        // at byte 96.
        raw.append(reinterpret_cast<const char*>(rgb) + static_cast<size_t>(y) * width * 3, width * 3);
    }
    // qCompress gives a zlib stream behind a four-byte length of its own; PNG wants the stream alone.
    const QByteArray compressed = qCompress(raw, 6).mid(4);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the literal.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, no filter choice, no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", compressed.toStdString());
    putChunk(out, "IEND", std::string());
    return out;
}

} // namespace standin
