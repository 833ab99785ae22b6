#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <string>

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

// The standard reason phrase of a status ("Not Found"), or "Error" for one we do not know.
std::string reasonPhrase(int status);

} // namespace standin
