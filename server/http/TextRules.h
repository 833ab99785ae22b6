#pragma once

// What a text a caller sends may hold before it is stored: every route that keeps a text (a name,
// a title, a message, a device's identifier) checks it here, so the rules and their limits live in
// one place.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace standin {

// How many characters (what a reader sees as one: a letter with its accents, an emoji) a text may
// hold, and whether it may break lines.
struct TextRule
{
    int maxCharacters = 0;
    bool multiline = false;
};

namespace TextRules {
// A person's first, last or full name, a company: no screen of the app asks for more.
inline constexpr TextRule kPersonName { 254 };
// An e-mail address: the most a mail path may hold.
inline constexpr TextRule kEmail { 254 };
// The name of something the user makes (a tag, a list, a saved search, a report, a chart), a subject,
// a title: the app's text inputs stop at 2,000 characters.
inline constexpr TextRule kTitle { 2000 };
// The name of a tag or of a client list, which the app shows whole in a row of a list and sends back
// as the thing's key: 200 characters.
inline constexpr TextRule kListName { 200 };
// What a user writes to others (a message, a comment, a note, a description): ten times a screen's
// input, and no more.
inline constexpr TextRule kMessage { 10000, true };
// A device's or a prompt's identifier, a kind word.
inline constexpr TextRule kIdentifier { 200 };
// A device's push token: the longest a push service hands out is well below this.
inline constexpr TextRule kDeviceToken { 1024 };
} // namespace TextRules

// The most bytes of a password: enough for any passphrase, short enough that hashing it is cheap.
// Its characters are the user's own business and are never checked.
inline constexpr std::size_t kMaxPasswordBytes = 1024;

// Whether a character never belongs in stored text: control characters (but a tab or a line break in
// text that may span lines), the bidirectional overrides, embeddings and isolates that make a text
// read otherwise than it is stored, line and paragraph separators in one-line text, and half a
// surrogate pair. `multiline` allows tab, line feed and carriage return.
bool isRefusedCharacter(char32_t character, bool multiline);

// Why `text` may not be stored under `rule`, or nothing when it may. The message names `key`.
std::optional<std::string> textProblem(const std::string& key, const QString& text, const TextRule& rule);

// The first string in `value` (its members' names and values, at any depth) holding a character that
// never belongs in stored text, as its path and the reason; nothing when there is none. Tabs and line
// breaks are allowed here: which member must be one line is the route's to say. A member named
// "password" is passed over.
std::optional<std::string> refusedCharacterIn(const QJsonValue& value, const std::string& path = std::string());

} // namespace standin
