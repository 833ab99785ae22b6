#pragma once
// The JSON of the stand-in's answers and requests, for the tests that talk to it in process.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <string>

namespace serverjson {

// The object an answer holds (empty for no answer or another kind of body).
inline QJsonObject json(const httplib::Result& result)
{
    return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
}

// A request body, compact.
inline std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace serverjson
