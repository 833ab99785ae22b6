/*
 * Holds the form vocabularies to the exact words and numbers used for them. The three text
 * vocabularies go through one template, which takes the JSON key and the full table of cases and
 * tries both ways in: fromRawValue(), which answers with an empty optional for an unknown word,
 * and parse(), which reads the word from a JSON object and falls back to none. The two remaining
 * types have no JSON key here and are checked directly.
 */
#include "VeltmoorUtils/Enums/ElementType.h"
#include "VeltmoorUtils/Enums/FormatType.h"
#include "VeltmoorUtils/Enums/SelectType.h"
#include "VeltmoorUtils/Enums/TextInputViewType.h"
#include "VeltmoorUtils/Enums/UIType.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

// Checks one form vocabulary against its table: order, raw values, exact matching and parse().
template<typename T>
void checkVocabulary(const QString& key, const QList<std::pair<typename T::Value, const char*>>& rows)
{
    // Fails when a case is added without its row, and keeps at(i) in range below.
    ASSERT_EQ(rows.size(), T::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const T value = rows[i].first;
        const QString raw = QString::fromLatin1(rows[i].second);
        SCOPED_TRACE(raw.toStdString());
        // Rows must follow the declared order, as they are matched to allCases() by position.
        EXPECT_EQ(T::allCases().at(i), value);
        EXPECT_EQ(value.rawValue(), raw);
        EXPECT_EQ(T::fromRawValue(raw), value);
        EXPECT_EQ(T::parse(QJsonObject { { key, raw } }), value);
        // Every raw value holds lower-case letters, so its upper-case form is a different text and
        // must be refused: "radio" is known, "RADIO" is not.
        EXPECT_FALSE(T::fromRawValue(raw.toUpper()).has_value());
        EXPECT_EQ(T::parse(QJsonObject { { key, raw.toUpper() } }), T::none);
    }
    // A null string is no case either; it must not be taken for none, whose raw value is the word
    // "none".
    EXPECT_FALSE(T::fromRawValue(QString()).has_value());
    // Missing, non-text and unknown values all read as none.
    const QList<QJsonObject> elements {
        QJsonObject {},
        QJsonObject { { key, 1 } },
        QJsonObject { { key, QJsonValue::Null } },
        QJsonObject { { key, true } },
        QJsonObject { { key, QJsonArray { rows.last().second } } },
        QJsonObject { { key, "" } },
        QJsonObject { { key, "bogus" } },
        QJsonObject { { key, "none" } },
    };
    // The array holds a valid word, yet a list is not unwrapped. The last object does name a case,
    // so parse() alone cannot tell a real "none" from a bad value; fromRawValue() can.
    for (const QJsonObject& element : elements)
        EXPECT_EQ(T::parse(element), T::none);
}

TEST(ElementTypeTest, VocabularyAndParsing)
{
    EXPECT_EQ(ElementType::kElementClass, QStringLiteral("element_class"));
    checkVocabulary<ElementType>(ElementType::kElementClass,
        { { ElementType::none, "none" }, { ElementType::boolean, "boolean" }, { ElementType::radio, "radio" },
            { ElementType::text, "text" }, { ElementType::photoSelector, "photo-selector" },
            { ElementType::radioWithSubselection, "radio-with-subselection" },
            { ElementType::multiSelect, "multi-select" } });
    // One wrong capital, or "_" in place of "-", is enough to miss: "multi-select" is the only
    // spelling.
    EXPECT_EQ(ElementType::parse({ { "element_class", "Radio" } }), ElementType::none);
    EXPECT_EQ(ElementType::parse({ { "element_class", "multi_select" } }), ElementType::none);
    // Another key's value is not read.
    EXPECT_EQ(ElementType::parse({ { "type", "radio" } }), ElementType::none);
}

TEST(FormatTypeTest, VocabularyAndParsing)
{
    EXPECT_EQ(FormatType::kType, QStringLiteral("type"));
    // The case is float_ because float is a C++ keyword; the word in the JSON stays "float".
    checkVocabulary<FormatType>(FormatType::kType,
        { { FormatType::none, "none" }, { FormatType::string, "string" }, { FormatType::integer, "integer" },
            { FormatType::money, "money" }, { FormatType::float_, "float" }, { FormatType::multiKey, "multi-key" },
            { FormatType::date, "date" }, { FormatType::time, "time" } });
}

TEST(UITypeTest, VocabularyAndParsing)
{
    EXPECT_EQ(UIType::kUiType, QStringLiteral("ui_type"));
    checkVocabulary<UIType>(UIType::kUiType,
        { { UIType::none, "none" }, { UIType::singleLine, "single-line" }, { UIType::open, "open" },
            { UIType::collapsible, "collapsible" }, { UIType::tagBubble, "tag-bubble" },
            { UIType::fullLine, "full-line" }, { UIType::multiLine, "multi-line" }, { UIType::halfWidth, "half-width" },
            { UIType::fullWidth, "full-width" }, { UIType::datePicker, "date-picker" },
            { UIType::timePicker, "time-picker" } });
    // The word is valid, but it stands under "uiType" and only "ui_type" is read.
    EXPECT_EQ(UIType::parse({ { "uiType", "date-picker" } }), UIType::none);
}

TEST(TextInputViewTypeTest, RawValues)
{
    const QList<std::pair<TextInputViewType::Value, int>> rows { { TextInputViewType::bccEmail, 0 },
        { TextInputViewType::ccEmail, 1 }, { TextInputViewType::subject, 2 }, { TextInputViewType::message, 3 } };
    for (const auto& [value, raw] : rows) {
        EXPECT_EQ(TextInputViewType(value).rawValue(), raw);
        EXPECT_EQ(TextInputViewType::fromRawValue(raw), value);
    }
    // 4 and -1 are the nearest numbers outside the range 0 to 3.
    EXPECT_FALSE(TextInputViewType::fromRawValue(4).has_value());
    EXPECT_FALSE(TextInputViewType::fromRawValue(-1).has_value());
}

TEST(SelectTypeTest, Equality)
{
    const SelectType single = SelectType::single;
    EXPECT_EQ(single, SelectType::single);
    EXPECT_NE(single, SelectType::multiple);
    // Equal values must hash alike, or a QSet or QHash could miss an entry it holds.
    EXPECT_EQ(qHash(single), qHash(SelectType(SelectType::single)));
}

} // namespace
