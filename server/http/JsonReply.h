#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

#include <string>
#include <utility>
#include <vector>

namespace httplib {
struct Response;
} // namespace httplib

namespace standin {

// Every answer is JSON. A failure is a 4xx/5xx status with
// {"success": false, "status": "<status as text>", "error": "<message>"}, which both kinds of
// client reader see as a failure: readers of a named key miss their key, envelope readers see
// the status and the message.
QJsonObject errorBody(int status, const std::string& message);
void sendError(httplib::Response& response, int status, const std::string& message);
void sendJson(httplib::Response& response, int status, const QJsonObject& body);
void sendJson(httplib::Response& response, int status, const QJsonArray& body);

// The content type of every JSON answer. httplib compresses answers whose type is the bare
// "application/json" for any client that offers compression, and picks brotli at its slowest setting
// when offered — as Qt's network session always does: hundreds of milliseconds for a results page,
// on loopback where compressing saves nothing. Answers of this type go out as they are.
inline constexpr const char* kJsonContentType = "application/json; charset=utf-8";

// A JSON object's text as an object; an empty one for text that is not an object.
QJsonObject parseObjectText(const std::string& text);
// An object as compact JSON text.
std::string compactText(const QJsonObject& object);

// `objectText`, compact JSON text of an object, with the members named in `members` set to their given
// JSON texts: members of those names at its top level are dropped and the given ones appended. Nothing
// nested is touched. Lets an answer pass a stored document on with a few members of its own, without
// reading the whole document into a tree and writing it out again. Nothing when `objectText` is not
// an object.
std::optional<std::string> withMembers(
    const std::string& objectText, const std::vector<std::pair<std::string, std::string>>& members);

// The standard reason phrase of a status ("Not Found"), or "Error" for one we do not know.
std::string reasonPhrase(int status);

} // namespace standin
