/*
 * Takes apart the text of a request that has already been framed: percent escapes, query items and
 * multipart forms. The readers split the raw text at its separators first and decode or unquote
 * the pieces afterwards. They work on views into the caller's text and copy only what they hand
 * out. The multipart reader fills its result only when the whole body has proved well formed.
 */
#include "http/RequestParts.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    // Taken as unsigned char, because tolower() is undefined for the negative values a plain char
    // can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The value of `name` among the `;`-separated parameters of a header value ("form-data; name="a""),
// unquoted; nothing found gives an empty text and false.
bool parameter(std::string_view value, std::string_view name, std::string& out)
{
    size_t at = 0;
    while (at < value.size()) {
        const size_t semicolon = value.find(';', at);
        if (semicolon == std::string_view::npos)
            return false;
        // Starting behind a semicolon passes over the value's first word, such as form-data, which
        // is no parameter.
        at = semicolon + 1;
        const size_t equals = value.find('=', at);
        if (equals == std::string_view::npos)
            return false;
        // Only the name found is lowered, so `name` must be given in lower case.
        if (lowered(trimmed(value.substr(at, equals - at))) != name)
            continue;
        std::string_view rest = trimmed(value.substr(equals + 1));
        if (!rest.empty() && rest.front() == '"') {
            out.clear();
            for (size_t i = 1; i < rest.size(); ++i) {
                // A backslash stands for the character after it, so an escaped quote becomes part
                // of the value and does not end it.
                if (rest[i] == '\\' && i + 1 < rest.size()) {
                    out += rest[++i];
                } else if (rest[i] == '"') {
                    return true;
                } else {
                    out += rest[i];
                }
            }
            return false; // no closing quote
        }
        out = std::string(trimmed(rest.substr(0, rest.find(';'))));
        return true;
    }
    return false;
}

} // namespace

// Decodes in one pass, so a decoded percent sign never begins another escape: "%2541" gives "%41".
// With `plusIsSpace`, "%41%zz+" gives "A%zz" and a space.
std::string percentDecoded(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie within the text; a "%4" at its end falls through and is copied as
        // it stands.
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

void readQuery(std::string_view query, httplib::Params& params)
{
    size_t at = 0;
    // The last item ends at the text's size, which puts `at` one past it and ends the loop. From
    // "a=1&&b&=2" come a with "1" and b with an empty value; the empty item and the one without a
    // key are passed over.
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view item = query.substr(at, end - at);
        if (!item.empty()) {
            const size_t equals = item.find('=');
            const std::string_view key = item.substr(0, equals);
            const std::string_view value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
            if (!key.empty())
                params.emplace(percentDecoded(key, true), percentDecoded(value, true));
        }
        at = end + 1;
    }
}

bool readMultipartForm(const std::string& contentType, std::string_view body, httplib::MultipartFormDataMap& files)
{
    std::string boundary;
    // RFC 2046 allows a boundary at most 70 characters.
    if (lowered(trimmed(std::string_view(contentType).substr(0, contentType.find(';')))) != "multipart/form-data"
        || !parameter(contentType, "boundary", boundary) || boundary.empty() || boundary.size() > 70)
        return false;
    const std::string delimiter = "--" + boundary;
    // Parts gather here and reach `files` only at the closing delimiter, so a body that breaks off
    // halfway leaves `files` untouched.
    httplib::MultipartFormDataMap parts;
    // The preamble, then each part after a delimiter line; the last delimiter ends in "--".
    size_t at = body.find(delimiter);
    if (at == std::string_view::npos)
        return false;
    for (;;) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--") {
            files.merge(parts);
            return true;
        }
        // The delimiter line may carry spaces before its CRLF.
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (body.substr(at, 2) != "\r\n")
            return false;
        at += 2;
        const size_t headEnd = body.find("\r\n\r\n", at);
        if (headEnd == std::string_view::npos)
            return false;
        httplib::MultipartFormData part;
        bool named = false;
        std::string_view lines = body.substr(at, headEnd - at);
        while (!lines.empty()) {
            // The head's last line has no CRLF within `lines`; find() then gives npos, and min()
            // turns that into the rest of the text.
            const size_t lineEnd = std::min(lines.find("\r\n"), lines.size());
            const std::string_view line = lines.substr(0, lineEnd);
            lines.remove_prefix(std::min(lineEnd + 2, lines.size()));
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                return false;
            const std::string name = lowered(trimmed(line.substr(0, colon)));
            const std::string_view value = trimmed(line.substr(colon + 1));
            if (name == "content-type") {
                part.content_type = std::string(value);
            } else if (name == "content-disposition") {
                if (lowered(trimmed(value.substr(0, value.find(';')))) != "form-data")
                    return false;
                named = parameter(value, "name", part.name);
                parameter(value, "filename", part.filename);
            }
        }
        if (!named)
            return false;
        const size_t contentStart = headEnd + 4;
        // The CRLF before a delimiter belongs to the delimiter and not to the content, so a part's
        // own last line break is kept only when another CRLF follows it.
        const size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string_view::npos)
            return false;
        part.content = std::string(body.substr(contentStart, next - contentStart));
        // The name is copied first because the part, its name included, is moved in the same call.
        std::string name = part.name;
        parts.emplace(std::move(name), std::move(part));
        // Past the CRLF only, so that `at` stands on the delimiter, as the top of the loop
        // expects.
        at = next + 2;
    }
}

// The result points into the caller's text and must not outlive it. Only spaces and tabs go; a CR
// or LF stays.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace standin
