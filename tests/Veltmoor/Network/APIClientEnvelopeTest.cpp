// How decoded answers become exactly one callback: the envelope rules, and the failure-status rule of the
// verbs. No server needed.
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/ViewModelError.h"

#include "support/NetworkTestSupport.h"

#include <gtest/gtest.h>

using networktest::compact;
using networktest::parseJson;

namespace {

// Which callbacks a caller gives.
enum Given { S = 1, D = 2, A = 4 };

// Records each callback as a line of text, in the order they ran, so that one string comparison
// covers which callback ran, with what data and how often.
struct Outcome
{
    QStringList calls;

    // No call gives an empty string, matching an expected "". Two calls give for example "success
    // + dict {}", which equals none of the expected texts, so a double callback fails the row.
    QString single() const { return calls.size() == 1 ? calls.first() : calls.join(QStringLiteral(" + ")); }
};

// Turns an error into "error domain code message", with the view model domain shortened to "vm".
// The message is filled in last, so a percent sign in it is not taken for a placeholder. Without a
// message the trailing blank is trimmed, as in "error CouldNotParseResponseError 90001".
QString describe(const platform::Error& error)
{
    QString domain = error.domain == ViewModelError::domain ? QStringLiteral("vm") : error.domain;
    return QStringLiteral("error %1 %2 %3")
        .arg(domain)
        .arg(error.code)
        .arg(error.userInfo.value(QStringLiteral("message")).toString())
        .trimmed();
}

// Sets just the closures whose bits are in given and leaves the others empty: S | D is 3, so
// success and dictionary are set and array is not. The closures keep a reference to outcome, which
// has to outlive them.
APIClient::ResponseClosures closuresFor(int given, Outcome& outcome)
{
    APIClient::ResponseClosures closures;
    if (given & S)
        closures.successClosure = [&outcome] { outcome.calls << QStringLiteral("success"); };
    if (given & D)
        closures.dictionaryClosure
            = [&outcome](const QJsonObject& object) { outcome.calls << QStringLiteral("dict ") + compact(object); };
    if (given & A)
        closures.arrayClosure
            = [&outcome](const QJsonArray& array) { outcome.calls << QStringLiteral("array ") + compact(array); };
    // Set whatever given says, so a row with given 0 can tell an error apart from silence.
    closures.errorClosure = [&outcome](const platform::Error& error) { outcome.calls << describe(error); };
    return closures;
}

struct Case
{
    const char* answer; // JSON text; empty for no answer at all
    // A sum of Given bits; 0 means that the error closure stands alone.
    int given;
    const char* expected; // "" when no callback runs
};

TEST(APIClientEnvelope, EveryAnswerKindGivesAtMostOneCallback)
{
    // The rows show the precedence. An error envelope comes first, then success false, then
    // success true, where the success closure beats the dictionary one. With D alone,
    // {"success":true,"id":5} arrives as {"id":5}, without its flag. An accepted answer for which
    // no fitting closure was given ends silently, but an object without a boolean success and
    // without a dictionary closure is error -1.
    const Case cases[] = {
        // success true
        { R"({"success":true,"id":5})", D, R"(dict {"id":5})" },
        { R"({"success":true,"id":5})", S | D, "success" },
        { R"({"success":true})", 0, "" },
        { R"({"success":true,"a":1})", A, "" },
        // success false wins over everything but an error envelope
        { R"({"success":false,"id":5,"message":"x"})", S | D | A, "error vm 100 Request failed" },
        // error envelope: a decimal text status and a text error, even beside success true
        { R"({"status":"422","error":"Bad input","success":true})", S | D, "error vm 422 Bad input" },
        { R"({"status":"-5","error":"Negative"})", D, "error vm -5 Negative" },
        { R"({"status":"+7","error":"Signed"})", D, "error vm 7 Signed" },
        // ... but not a numeric status, a non-decimal text, or a non-text error
        { R"({"status":422,"error":"Bad"})", D, R"(dict {"error":"Bad","status":422})" },
        { R"({"status":422,"error":"Bad"})", S, "error vm -1 Unknown error" },
        { R"({"status":"4x2","error":"Bad"})", D, R"(dict {"error":"Bad","status":"4x2"})" },
        { R"({"status":"4.2","error":"Bad"})", D, R"(dict {"error":"Bad","status":"4.2"})" },
        { R"({"status":"","error":"Bad"})", D, R"(dict {"error":"Bad","status":""})" },
        { R"({"status":"422","error":5})", D, R"(dict {"error":5,"status":"422"})" },
        // no boolean success
        { R"({})", D, "dict {}" },
        { R"({"success":"yes"})", S, "error vm -1 Unknown error" },
        { R"({"success":1,"id":2})", D, R"(dict {"id":2,"success":1})" },
        // lists
        { R"([])", A, "array []" },
        { R"([1,{"a":2}])", A | D, R"(array [1,{"a":2}])" },
        { R"([1])", S | D, "" },
        // anything else is the parse error
        { "5", S | D | A, "error CouldNotParseResponseError 90001" },
        { R"("text")", D, "error CouldNotParseResponseError 90001" },
        { "null", D, "error CouldNotParseResponseError 90001" },
        { "", D, "error CouldNotParseResponseError 90001" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 given %2").arg(QString::fromUtf8(c.answer)).arg(c.given).toStdString());
        Outcome outcome;
        // This form takes no HTTP status, so the outcome depends on the answer alone.
        APIClient::parseResponse(parseJson(c.answer), closuresFor(c.given, outcome));
        EXPECT_EQ(outcome.single(), QString::fromUtf8(c.expected));
    }
}

// A failing status turns an otherwise acceptable answer into an error even when no data closure
// was given.
TEST(APIClientEnvelope, FailureStatusNeverPassesAnAnswerOnAsData)
{
    struct StatusCase
    {
        int status;
        const char* answer;
        int given;
        const char* expected;
    };
    // The status becomes the code and a text "error" the message: 500 with {"error":"Boom"} gives
    // "vm 500 Boom", and "Request failed" fills in when there is no such text. An answer that is
    // already an error keeps its own code, so {"success":false} under 500 stays 100, and a bare
    // text stays the parse error.
    const StatusCase cases[] = {
        { 500, R"({"success":true})", S, "error vm 500 Request failed" },
        { 500, R"({"success":true})", 0, "error vm 500 Request failed" },
        { 500, R"({"error":"Boom"})", D, "error vm 500 Boom" },
        { 403, R"({"id":3})", 0, "error vm 403 Request failed" },
        { 404, R"([1,2])", A, "error vm 404 Request failed" },
        // the server's own error envelope keeps its code and message
        { 401, R"({"success":false,"status":"401","error":"Invalid token"})", S | D, "error vm 401 Invalid token" },
        { 500, R"({"success":false})", S, "error vm 100 Request failed" },
        { 503, R"("down")", D, "error CouldNotParseResponseError 90001" },
        // success statuses follow the envelope alone
        { 200, R"({"success":true})", S, "success" },
        { 201, R"({"id":1})", D, R"(dict {"id":1})" },
        { 204, "null", D, "error CouldNotParseResponseError 90001" },
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 given %3").arg(c.status).arg(QString::fromUtf8(c.answer)).arg(c.given).toStdString());
        Outcome outcome;
        APIClient::parseResponse(parseJson(c.answer), c.status, closuresFor(c.given, outcome));
        EXPECT_EQ(outcome.single(), QString::fromUtf8(c.expected));
    }
}

TEST(APIClientEnvelope, ParseErrorCarriesTheAnswerWhenThereWasOne)
{
    const platform::Error withAnswer = APIClient::couldNotParseError(QJsonValue(42));
    EXPECT_EQ(withAnswer.domain, Constants::ErrorDomains::CouldNotParseError);
    EXPECT_EQ(withAnswer.code, 90001);
    EXPECT_EQ(withAnswer.userInfo.value(QStringLiteral("response")).toInt(), 42);

    // Without an answer the "response" key is absent altogether, rather than present with a null
    // value.
    const platform::Error withoutAnswer = APIClient::couldNotParseError();
    EXPECT_TRUE(withoutAnswer.userInfo.isEmpty());
}

TEST(APIClientEnvelope, ErrorFromDictReadsOnlyWholeDecimalTexts)
{
    // Exponents, leading blanks and numbers too large for an integer are refused, not rounded or
    // cut: the third text has 20 digits, more than 64 bits can hold. The fourth object fails for
    // lack of "error".
    EXPECT_FALSE(APIClient::errorFromDict(QJsonObject { { "status", "1e3" }, { "error", "x" } }));
    EXPECT_FALSE(APIClient::errorFromDict(QJsonObject { { "status", " 42" }, { "error", "x" } }));
    EXPECT_FALSE(APIClient::errorFromDict(QJsonObject { { "status", "99999999999999999999" }, { "error", "x" } }));
    EXPECT_FALSE(APIClient::errorFromDict(QJsonObject { { "status", "42" } }));
    const auto error = APIClient::errorFromDict(QJsonObject { { "status", "0042" }, { "error", "Late" } });
    ASSERT_TRUE(error);
    // Leading zeros are allowed and the text is read as decimal: "0042" is 42, not the octal 34.
    EXPECT_EQ(error->code, 42);
    EXPECT_EQ(error->domain, ViewModelError::domain);
    EXPECT_EQ(error->localizedDescription(), QStringLiteral("Late"));
}

TEST(ViewModelErrorTest, ConstructorsSetDomainCodeAndMessage)
{
    // The defaults are code -1 and no "message" entry at all, not an empty one.
    const platform::Error plain = makeViewModelError();
    EXPECT_EQ(plain.domain, ViewModelError::domain);
    EXPECT_EQ(plain.code, -1);
    EXPECT_TRUE(plain.userInfo.isEmpty());

    const platform::Error withMessage = makeViewModelError(100, QStringLiteral("Request failed"));
    EXPECT_EQ(withMessage.code, 100);
    EXPECT_EQ(withMessage.userInfo, (QVariantMap { { QStringLiteral("message"), QStringLiteral("Request failed") } }));
    // The two domains have to differ, or callers could not tell a parse error from a refused
    // request, and describe would print both as "vm".
    EXPECT_NE(ViewModelError::domain, Constants::ErrorDomains::CouldNotParseError);
}

} // namespace
