/*
 * Turns JSON objects to and from text and fills httplib responses with them. Parsing and whole
 * answers go through Qt's JSON types, while withMembers edits an object's text directly, using
 * endOfValue and skipSpace to find where each member begins and ends, so what it keeps is copied
 * byte for byte. The error path builds on the same pieces: sendError wraps errorBody's object and
 * hands it to sendJson, which sets status, body and content type together. No state is kept
 * between calls.
 */
#include "http/JsonReply.h"

#include <httplib.h>

#include <QJsonDocument>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace standin {

namespace {

// The end of the JSON value that starts at `at` (past any white space) in `text`: strings and nested
// containers are skipped whole. npos when the text ends first.
size_t endOfValue(const std::string& text, size_t at)
{
    // Containers opened inside the value and not yet closed. At zero, a comma or closing bracket
    // belongs to the enclosing container and ends the value without being part of it.
    int depth = 0;
    bool inString = false;
    const char* const base = text.data();
    for (size_t i = at; i < text.size(); ++i) {
        if (inString) {
            // Straight to the quote that ends the string: the next one not escaped by an odd run of
            // backslashes (documents hold long texts, looked through a character at a time otherwise).
            const size_t opened = i;
            for (;;) {
                const void* quote = std::memchr(base + i, '"', text.size() - i);
                if (!quote)
                    return std::string::npos;
                i = size_t(static_cast<const char*>(quote) - base);
                size_t escapes = 0;
                // The count stops at the string's first character, so it never runs back over the
                // opening quote. In "a\"b" the inner quote has one backslash before it and is
                // passed over; the last has none and ends the string.
                while (i - escapes > opened && base[i - escapes - 1] == '\\')
                    ++escapes;
                if (escapes % 2 == 0)
                    break;
                ++i;
            }
            inString = false;
            if (depth == 0)
                return i + 1;
            continue;
        }
        const char c = text[i];
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            ++depth;
            break;
        case '}':
        case ']':
            if (depth == 0)
                return i; // the end of the enclosing container: a bare value ends here
            if (--depth == 0)
                return i + 1;
            break;
        case ',':
            if (depth == 0)
                return i;
            break;
        default:
            break;
        }
    }
    return std::string::npos;
}

// Returns text.size() when only white space is left, so callers check the bound before they index.
size_t skipSpace(const std::string& text, size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
        ++at;
    return at;
}

} // namespace

// Text that does not parse, or whose top level is not an object, gives an empty object, which a
// caller cannot tell from a parsed {}.
QJsonObject parseObjectText(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::string compactText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Keys and values in `members` are pasted in as they are: a value must already be JSON text (a
// string with its quotes), a key already escaped. Given {"id":7, "ok":true} and ok as false, the
// result is {"id":7,"ok":false}; a replaced member moves to the end.
std::optional<std::string> withMembers(
    const std::string& objectText, const std::vector<std::pair<std::string, std::string>>& members)
{
    size_t at = skipSpace(objectText, 0);
    if (at >= objectText.size() || objectText[at] != '{')
        return std::nullopt;
    std::string out = "{";
    at = skipSpace(objectText, at + 1);
    bool first = true;
    while (at < objectText.size() && objectText[at] != '}') {
        if (objectText[at] != '"')
            return std::nullopt;
        const size_t keyEnd = endOfValue(objectText, at);
        if (keyEnd == std::string::npos)
            return std::nullopt;
        const size_t colon = skipSpace(objectText, keyEnd);
        if (colon >= objectText.size() || objectText[colon] != ':')
            return std::nullopt;
        const size_t valueStart = skipSpace(objectText, colon + 1);
        size_t valueEnd = endOfValue(objectText, valueStart);
        // An empty span means the value is missing, as in {"a":}.
        if (valueEnd == std::string::npos || valueEnd == valueStart)
            return std::nullopt;
        // A bare value (number, true, null) runs to the next comma or brace; trailing space is cut.
        while (valueEnd > valueStart && std::isspace(static_cast<unsigned char>(objectText[valueEnd - 1])))
            --valueEnd;
        // Both quotes are cut off: in {"id":7} `at` is 1 and keyEnd 5, so two characters are taken
        // from index 2. The key stays in its escaped form and is compared that way.
        const std::string key = objectText.substr(at + 1, keyEnd - at - 2);
        const bool replaced = std::any_of(
            members.begin(), members.end(), [&](const auto& member) { return member.first == key; });
        if (!replaced) {
            out += first ? "" : ",";
            // Copied from the key's opening quote to the value's end, so a number such as 1.50
            // keeps its digits.
            out.append(objectText, at, valueEnd - at);
            first = false;
        }
        at = skipSpace(objectText, valueEnd);
        if (at < objectText.size() && objectText[at] == ',')
            at = skipSpace(objectText, at + 1);
    }
    // The text ended before the object's closing brace.
    if (at >= objectText.size())
        return std::nullopt;
    for (const auto& [key, value] : members) {
        out += first ? "\"" : ",\"";
        out += key;
        out += "\":";
        out += value;
        first = false;
    }
    return out + "}";
}

// The status goes in as a string, "404" and not 404, so a reader of the body must expect text.
QJsonObject errorBody(int status, const std::string& message)
{
    return QJsonObject {
        { "success", false },
        { "status", QString::number(status) },
        { "error", QString::fromStdString(message) },
    };
}

void sendError(httplib::Response& response, int status, const std::string& message)
{
    sendJson(response, status, errorBody(status, message));
}

void sendJson(httplib::Response& response, int status, const QJsonObject& body)
{
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJsonContentType);
}

void sendJson(httplib::Response& response, int status, const QJsonArray& body)
{
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJsonContentType);
}

// Covers error statuses only; any status not listed, 200 included, gives "Error".
std::string reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Error";
    }
}

} // namespace standin
