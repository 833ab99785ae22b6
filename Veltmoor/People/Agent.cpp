/*
 * Reads one agent from a JSON object into optional fields and derives the display name and
 * initials from them. The constructor fills the name fields first, because determineInitials()
 * reads them when the JSON brings no initials of its own. name() works on the stored fields at
 * each call and filters out blank and "null" results.
 */
#include "Veltmoor/People/Agent.h"

#include "platform/core/Json.h"

#include <QTextBoundaryFinder>

namespace json = platform::json;

const QString Agent::kAgentImageKey = QStringLiteral("agent_image");
const QString Agent::kEmailKey = QStringLiteral("email");
const QString Agent::kFirstNameKey = QStringLiteral("first_name");
const QString Agent::kLastNameKey = QStringLiteral("last_name");
const QString Agent::kIdKey = QStringLiteral("id");
const QString Agent::kInitialsKey = QStringLiteral("initials");
const QString Agent::kPhoneKey = QStringLiteral("phone");
const QString Agent::kBrokerageIDKey = QStringLiteral("brokerage_id");
const QString Agent::kBrokerageNameKey = QStringLiteral("brokerage_name");

Agent::Agent(const QJsonObject& rawData)
{
    imageURL = json::string(rawData, kAgentImageKey);
    company = json::string(rawData, kBrokerageNameKey);
    email = json::string(rawData, kEmailKey);
    firstName = json::string(rawData, kFirstNameKey);
    lastName = json::string(rawData, kLastNameKey);
    if (firstName && lastName && !firstName->isEmpty() && !lastName->isEmpty())
        fullName = *firstName + u' ' + *lastName;
    id = json::integer(rawData, kIdKey);
    // A string in the JSON wins, even an empty one; with a missing key or another kind of value
    // the initials come from the names read above.
    if (rawData.value(kInitialsKey).isString())
        initials = rawData.value(kInitialsKey).toString();
    else
        initials = determineInitials();
    phone = json::string(rawData, kPhoneKey);
    brokerageID = json::integer(rawData, kBrokerageIDKey);
}

namespace {
QString firstCharacter(const QString& text)
{
    // Cuts at a grapheme boundary rather than after one QChar, so a letter with a combining
    // accent, or a surrogate pair, stays whole. For empty text no boundary follows and the result
    // is empty.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : QString();
}

bool isBlank(const QString& text)
{
    // Tab is a control character, not a space separator, hence its own test. Empty text counts as
    // blank.
    for (const QChar c : text)
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            return false;
    return true;
}
} // namespace

std::optional<QString> Agent::determineInitials() const
{
    QString text;
    if (firstName && !firstName->isEmpty())
        text += firstCharacter(*firstName);
    if (lastName && !lastName->isEmpty())
        text += firstCharacter(*lastName);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> Agent::name() const
{
    QString candidate;
    if (fullName)
        candidate = *fullName;
    else if (firstName && lastName)
        candidate = *firstName + u' ' + *lastName;
    else
        candidate = firstName.value_or(lastName.value_or(QString()));
    // Names sent as the text "null" join to "null null", which is why both forms are rejected, in
    // any case.
    const QString lower = candidate.toLower();
    if (isBlank(candidate) || lower == QLatin1String("null") || lower == QLatin1String("null null"))
        return std::nullopt;
    return candidate;
}
