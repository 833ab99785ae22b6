#include "http/TextRules.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>

namespace standin {

namespace {

// The most UTF-16 units one character takes in real text (an emoji family with its joiners takes 11):
// a text past this many units a character is refused before its characters are counted.
constexpr qsizetype kUnitsPerCharacter = 16;

std::string codePointText(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The first refused character of `text`, or nothing; a lone surrogate reads as itself.
std::optional<char32_t> firstRefused(const QString& text, bool multiline)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar unit = text.at(i);
        char32_t c = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text.at(i + 1));
            ++i;
        }
        if (isRefusedCharacter(c, multiline))
            return c;
    }
    return std::nullopt;
}

} // namespace

bool isRefusedCharacter(char32_t c, bool multiline)
{
    if (c == U'\t' || c == U'\n' || c == U'\r')
        return !multiline;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // Embeddings and overrides (LRE, RLE, PDF, LRO, RLO) and isolates (LRI, RLI, FSI, PDI).
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    if (c == 0x2028 || c == 0x2029)
        return !multiline;
    return c >= 0xD800 && c <= 0xDFFF; // half a surrogate pair
}

std::optional<std::string> textProblem(const std::string& key, const QString& text, const TextRule& rule)
{
    const std::string limit = std::to_string(rule.maxCharacters);
    if (text.size() > rule.maxCharacters * kUnitsPerCharacter)
        return "\"" + key + "\" is longer than " + limit + " characters";
    if (const std::optional<char32_t> refused = firstRefused(text, rule.multiline)) {
        return "\"" + key + "\" may not hold the character " + codePointText(*refused)
            + (rule.multiline ? " (control characters and direction overrides are refused)"
                              : " (it is one line of text, without control characters or direction overrides)");
    }
    if (text.size() > rule.maxCharacters) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        int characters = 0;
        while (finder.toNextBoundary() >= 0) {
            if (++characters > rule.maxCharacters)
                return "\"" + key + "\" is longer than " + limit + " characters";
        }
    }
    return std::nullopt;
}

std::optional<std::string> refusedCharacterIn(const QJsonValue& value, const std::string& path)
{
    auto problem = [](const std::string& where, const QString& text) -> std::optional<std::string> {
        if (const std::optional<char32_t> refused = firstRefused(text, true))
            return "\"" + where + "\" may not hold the character " + codePointText(*refused)
                + " (control characters and direction overrides are refused)";
        return std::nullopt;
    };
    if (value.isString())
        return problem(path, value.toString());
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (auto found = refusedCharacterIn(array.at(i), path + "[" + std::to_string(i) + "]"))
                return found;
        }
        return std::nullopt;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::string member = path.empty() ? it.key().toStdString() : path + "." + it.key().toStdString();
            if (auto found = problem(member, it.key()))
                return found;
            // What a password holds is its owner's business: only its length is bounded.
            if (it.key() == QLatin1String("password"))
                continue;
            if (auto found = refusedCharacterIn(it.value(), member))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace standin
