#include "JsonReply.h"

#include <httplib.h>

#include <QJsonDocument>

namespace standin {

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
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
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
