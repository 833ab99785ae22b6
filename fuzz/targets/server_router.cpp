// Any request to the stand-in: "METHOD TARGET" on the first line, the body after it. The first
// byte says whether the request carries the token of a signed-in user.
#include "ServerFixture.h"

FUZZ_START_SERVER()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool signedIn = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t newline = text.find('\n');
    const std::string line = text.substr(0, newline);
    const std::string body = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    const size_t space = line.find(' ');
    if (space == std::string::npos)
        return 0;
    fuzz::ServerFixture::shared().answer(line.substr(0, space), line.substr(space + 1), body, signedIn);
    return 0;
}
