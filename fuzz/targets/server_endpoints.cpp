// One request to a route of the stand-in, chosen by the first byte (in the order the routes were
// added, the administration routes left out); the second byte says whether
// it carries the token of a signed-in user (a client's for the routes only clients may call, which refuse
// an agent before reading anything; an agent's for the others). Then come the values of the path's ":name" segments
// (one line, separated by "/"), the query (one line) and the body, so every input reaches an
// endpoint's own reading of its body and query.
#include "ServerFixture.h"

#include <sstream>

FUZZ_START_SERVER()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    auto& fixture = fuzz::ServerFixture::shared();
    // The administration routes are test hooks (loopback only), left out here.
    static const auto routes = [&fixture] {
        auto table = fixture.router().routeTable();
        std::erase_if(table, [](const auto& route) { return route.pattern.starts_with("/__admin/"); });
        return table;
    }();
    const std::string& method = routes.at(data[0] % routes.size()).method;
    const std::string& pattern = routes.at(data[0] % routes.size()).pattern;
    const bool signedIn = !(data[1] & 1);
    const bool asClient = routes.at(data[0] % routes.size()).access == standin::Access::Client;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    std::string values, query;
    std::getline(input, values);
    std::getline(input, query);
    const std::string body((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());

    // The pattern with each ":name" segment replaced by the next value (percent-encoded as the
    // app sends it, so the values reach the route as they are).
    std::string target;
    size_t valueStart = 0;
    size_t start = 1;
    while (start <= pattern.size()) {
        const size_t slash = std::min(pattern.find('/', start), pattern.size());
        std::string segment = pattern.substr(start, slash - start);
        if (!segment.empty() && segment.front() == ':') {
            const size_t valueEnd = std::min(values.find('/', valueStart), values.size());
            segment = httplib::detail::encode_query_param(values.substr(valueStart, valueEnd - valueStart));
            valueStart = std::min(valueEnd + 1, values.size());
        }
        target += "/" + segment;
        start = slash + 1;
    }
    if (!query.empty())
        target += "?" + query;
    fixture.answer(method, target, body, signedIn, asClient);
    return 0;
}
