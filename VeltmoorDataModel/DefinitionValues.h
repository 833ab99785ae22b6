#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// Reads of the report definitions. The definitions are hand-written and come from the service
// as well as from the bundle, so they are read leniently where that cannot change their meaning:
// a flag may be written as 0 or 1, a number as its text. Anything else of the wrong kind reads as
// absent, never as a guess.
namespace definition {

std::optional<QString> text(const QJsonObject& object, QStringView key);
// A JSON Boolean, or the numbers 0 and 1 (as numbers or as their texts).
std::optional<bool> flag(const QJsonObject& object, QStringView key);
// A whole number, or a text holding one (blanks around it allowed).
std::optional<qint64> whole(const QJsonValue& value);
std::optional<qint64> whole(const QJsonObject& object, QStringView key);
// Any finite number, or a text holding one.
std::optional<double> number(const QJsonValue& value);
// The texts of a list; elements that are no text are skipped. Absent when the value is no list.
std::optional<QStringList> texts(const QJsonObject& object, QStringView key);

} // namespace definition
