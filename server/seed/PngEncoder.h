#pragma once

#include <string>

namespace standin {

// The PNG file bytes of an 8-bit RGB picture: `rgb` holds width × height pixels, three bytes each,
// row by row. The server draws its pictures itself and needs no image library for this.
std::string encodeRgbPng(int width, int height, const unsigned char* rgb);

} // namespace standin
