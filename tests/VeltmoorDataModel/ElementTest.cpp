/*
 * Checks how a form element is read from JSON, how its choices and sub-options change, when it
 * counts as valid and which JSON value it gives, and then how a form collects and resets those
 * values. Most elements start as a JSON literal that a small helper turns into an object; tests
 * then set members such as text, tags or photos to reach the state they need. Validity and values
 * are checked over tables of named cases, so a failing row does not stop the others. Copies of an
 * element share their photo objects, which limits how the photo cases can be built from one
 * another.
 */
#include "VeltmoorDataModel/Form.h"

#include "platform/core/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Text that does not parse gives a null document, and its object() is an empty object. A typo in a
// literal therefore shows up as failed expectations on an element with nothing read, not as a
// parse error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Sets format, limits and text directly on an already read element, so these cases test how the
// text is interpreted and not how the definition is read. The $ prefix is there for every format,
// dates and plain numbers included.
Element textElement(const char* format, qint64 min, qint64 max, const QString& text)
{
    Element element(object(R"({"element_class": "text", "ui_type": "full-line", "key": "a.b"})"));
    element.format.formatType = FormatType::fromRawValue(QString::fromLatin1(format)).value();
    element.format.prefix = QStringLiteral("$");
    element.min = min;
    element.max = max;
    element.text = text;
    return element;
}

} // namespace

TEST(ElementReading, MembersAndLenientValues)
{
    // Flags come as 1 and "0", limits as the string "10" and the double 2000.0, and the value as a
    // number instead of text. Each must still reach its typed member.
    const Element element(object(R"({"element_class": "text", "ui_type": "full-line", "title": "Price",
        "key": "listing.listing_price", "required": 1, "expanded": "0", "min": "10", "max": 2000.0,
        "placeholder": "Amount", "value": 1250000, "format": {"type": "money", "decimal_places": "2", "prefix": "$"}})"));
    EXPECT_EQ(element.elementType, ElementType::text);
    EXPECT_EQ(element.uiType, UIType::fullLine);
    EXPECT_EQ(element.title, "Price");
    EXPECT_TRUE(element.isRequired);
    EXPECT_FALSE(element.isExpanded);
    EXPECT_EQ(element.min, 10);
    EXPECT_EQ(element.max, 2000);
    EXPECT_EQ(element.placeholder, "Amount");
    EXPECT_EQ(element.jsonKey(), "listing_price");
    EXPECT_EQ(element.format.formatType, FormatType::money);
    EXPECT_EQ(element.format.decimalPlaces, 2);
    EXPECT_EQ(element.format.prefix, "$");
    // The number becomes plain digits, with no exponent, grouping or $ even though the format is
    // money with that prefix.
    EXPECT_EQ(element.text, "1250000");

    // Whatever the object holds, an element comes out: unknown kinds are none, wrong kinds absent.
    const Element odd(object(R"({"element_class": "slider", "ui_type": 4, "title": 7, "required": "yes",
        "min": [1], "selections": [1, {"nolabel": true}, "B", {"label": "C", "sub_selections": ["x", 2]}]})"));
    EXPECT_EQ(odd.elementType, ElementType::none);
    EXPECT_EQ(odd.uiType, UIType::none);
    EXPECT_FALSE(odd.title);
    // Leniency ends at words: 1 counted as true above, but "yes" does not.
    EXPECT_FALSE(odd.isRequired);
    EXPECT_EQ(odd.min, 0);
    // Options may be bare strings or objects with a label. The number 1 and the object without a
    // label are dropped, so C, fourth in the JSON, becomes the second option.
    EXPECT_EQ(odd.selectionLabels(), (QStringList { "B", "C" }));
}

TEST(ElementChoices, SingleMultipleAndSubSelections)
{
    Element radio(object(R"({"element_class": "radio", "selections": ["A", "B", "C"], "selected": 1})"));
    EXPECT_EQ(radio.selectType(), SelectType::single);
    EXPECT_EQ(radio.selectedIndex(), 1);
    radio.setSelectedIndex(2);
    // There is one flag per option. Choosing index 2 also cleared index 1, which the JSON had
    // selected, because a radio holds a single choice.
    EXPECT_EQ(radio.selectionBool(), (QList<bool> { false, false, true }));
    radio.setSelectedIndex(7); // outside the options: no change
    EXPECT_EQ(radio.selectedLabel(), "C");
    // Clearing the choice takes an explicit nullopt; an index outside the options, such as 7, is
    // ignored instead.
    radio.setSelectedIndex(std::nullopt);
    EXPECT_FALSE(radio.selectedLabel());

    Element multi(object(R"({"element_class": "multi-select", "selections": ["A", "B", "C"], "selected": [0, 2]})"));
    EXPECT_EQ(multi.selectType(), SelectType::multiple);
    // For a multiple choice the same call toggles one option and leaves the others alone: {A, C}
    // becomes {C}, then {B, C}. The labels follow the order of the options, so B comes before C
    // although it was chosen last.
    multi.setSelectedIndex(0); // turns A off again
    multi.setSelectedIndex(1);
    EXPECT_EQ(multi.selectedLabels(), (QStringList { "B", "C" }));
    EXPECT_EQ(multi.selectedLabel(), "B, C");

    // Here max limits how many sub-options may be chosen under the main option, not a length or a
    // number.
    Element sub(object(R"({"element_class": "radio-with-subselection", "max": 2, "selections": [
        {"label": "Near", "sub_selections": ["x", "y", "z"]}, {"label": "Far", "sub_selections": ["q"]}]})"));
    EXPECT_TRUE(sub.subSelectionTitles().isEmpty());
    EXPECT_FALSE(sub.setSubSelection(true, 0)); // nothing to choose under no main option
    sub.setSelectedIndex(0);
    EXPECT_EQ(sub.subSelectionTitles(), (QStringList { "x", "y", "z" }));
    EXPECT_TRUE(sub.setSubSelection(true, 0));
    EXPECT_TRUE(sub.setSubSelection(true, 2));
    EXPECT_FALSE(sub.setSubSelection(true, 1)); // a third one is over max
    // Index 3 is past the last sub-option, z at index 2, and the limit of 2 is already reached, so
    // this is refused on both counts.
    EXPECT_FALSE(sub.setSubSelection(true, 3));
    EXPECT_EQ(sub.subSelectionCount(), 2);
    // The value is one flat array: the main option's label first, then the labels of the chosen
    // sub-options.
    EXPECT_EQ(sub.jsonValue(), QJsonValue(QJsonArray { "Near", "x", "z" }));
    sub.setSelectedIndex(1); // another main option starts with no sub-options
    EXPECT_EQ(sub.subSelectionCount(), 0);
    EXPECT_EQ(sub.subSelectionTitles(), QStringList { "q" });
}

TEST(ElementValidity, LimitsAndRequiredValues)
{
    struct Case
    {
        const char* name;
        // Held by value, so later changes to a local element's text or tags would not reach the
        // row. Photos are copied as pointers, so their selection flags stay shared with the local
        // elements.
        Element element;
        bool valid;
    };
    Element required(object(R"({"element_class": "text", "required": true})"));
    Element requiredFilled = required;
    requiredFilled.text = QStringLiteral("x");
    // Spaces alone do not meet a requirement, although the text is not empty.
    Element blankRequired = required;
    blankRequired.text = QStringLiteral("   ");
    // Each character is a thumb plus a skin tone, two code points of two UTF-16 units each.
    // Counting units gives 12 and counting code points gives 6, both over max; only counting whole
    // visible characters gives 3.
    Element emoji(object(R"({"element_class": "text", "max": 3})"));
    emoji.text = QStringLiteral("👍🏽👍🏽👍🏽"); // three characters, twelve UTF-16 units
    Element tooLong = emoji;
    tooLong.text = QStringLiteral("abcd");
    // For tag bubbles max counts the tags, not the characters in them.
    Element mails(
        object(R"({"element_class": "text", "ui_type": "tag-bubble", "max": 2, "tags": ["a@x.com", "b@x.com"]})"));
    Element tooManyMails = mails;
    tooManyMails.tags.append(QStringLiteral("c@x.com"));
    Element photos(
        object(R"({"element_class": "photo-selector", "ui_type": "half-width", "max": 1, "required": true})"));
    photos.photos = { std::make_shared<DMPhoto>(QStringLiteral("file:///1.jpg")),
        std::make_shared<DMPhoto>(QStringLiteral("file:///2.jpg")) };
    // This case needs a new photo object. Marking one reached through the copied list would select
    // it in photos too, and the row with none chosen would then have a chosen photo.
    Element onePhoto = photos;
    onePhoto.photos = { std::make_shared<DMPhoto>(QStringLiteral("file:///1.jpg")) };
    onePhoto.photos[0]->isSelected = true;
    Element noPhotoToOffer = photos;
    noPhotoToOffer.photos.clear();
    Element twoPhotos = photos;
    // The first photo is already selected through onePhoto, so marking the second makes two chosen
    // against a max of 1.
    twoPhotos.photos = { onePhoto.photos[0], std::make_shared<DMPhoto>(QStringLiteral("file:///2.jpg")) };
    twoPhotos.photos[1]->isSelected = true;
    Element requiredRadio(object(R"({"element_class": "radio", "required": true, "selections": ["A"]})"));
    Element requiredBool(object(R"({"element_class": "boolean", "required": true})"));
    // A required boolean needs an answer, not a yes: no satisfies it, and only the open state
    // fails.
    Element answeredBool = requiredBool;
    answeredBool.boolState = BoolState::no;

    // Limits are inclusive: "$1,000" reads as 1000 and passes a max of 1000, while "$1,000.01"
    // fails. A min and max that are both 0 mean no limits, so 123456789 passes. "2.5" lies between
    // 0 and 10 but fails as an integer because it is not whole. Dates must exist in the calendar:
    // 2024 is a leap year, so 02/29 passes and 02/30 does not.
    const Case cases[] = {
        { "required, empty", required, false },
        { "required, blanks only", blankRequired, false },
        { "required, filled", requiredFilled, true },
        { "3 characters of many units within 3", emoji, true },
        { "4 characters over 3", tooLong, false },
        { "2 addresses within 2", mails, true },
        { "3 addresses over 2", tooManyMails, false },
        { "required photo, none chosen", photos, false },
        // Nothing to choose from: the requirement cannot hold the form.
        { "required photo of a listing without photos", noPhotoToOffer, true },
        { "one photo chosen within 1", onePhoto, true },
        { "two photos chosen over 1", twoPhotos, false },
        { "required radio, no choice", requiredRadio, false },
        { "required boolean left open", requiredBool, false },
        { "required boolean answered no", answeredBool, true },
        { "money within", textElement("money", 0, 1000, QStringLiteral("$1,000")), true },
        { "money over max", textElement("money", 0, 1000, QStringLiteral("$1,000.01")), false },
        { "integer below min", textElement("integer", 5, 10, QStringLiteral("4")), false },
        { "integer with fraction", textElement("integer", 0, 10, QStringLiteral("2.5")), false },
        { "float within", textElement("float", -5, 5, QStringLiteral("-4.5")), true },
        { "number without limits", textElement("float", 0, 0, QStringLiteral("123456789")), true },
        { "number that does not read", textElement("float", 0, 10, QStringLiteral("abc")), false },
        { "date", textElement("date", 0, 0, QStringLiteral("02/29/2024")), true },
        { "no such date", textElement("date", 0, 0, QStringLiteral("02/30/2024")), false },
        { "time", textElement("time", 0, 0, QStringLiteral("3:30 PM")), true },
        { "no such time", textElement("time", 0, 0, QStringLiteral("25:30 PM")), false },
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.element.isValid(), c.valid);
    }
}

TEST(ElementValues, TypedAsTheFormatReads)
{
    struct Case
    {
        const char* name;
        Element element;
        // An empty optional means the element gives no value at all, which differs from a JSON
        // null.
        std::optional<QJsonValue> value;
    };
    Element boolean(object(R"({"element_class": "boolean", "value": true})"));
    Element boolIgnored(object(R"({"element_class": "boolean"})"));
    Element radio(object(R"({"element_class": "radio", "selections": ["A", "B"], "selected": 1})"));
    // The choices are listed as [2, 0], but the value must be A, C: it follows the order of the
    // options.
    Element multi(object(R"({"element_class": "multi-select", "selections": ["A", "B", "C"], "selected": [2, 0]})"));
    Element mails(object(R"({"element_class": "text", "ui_type": "tag-bubble", "tags": ["a@x.com", "b@x.com"]})"));
    Element photos(object(R"({"element_class": "photo-selector"})"));
    photos.photos = { std::make_shared<DMPhoto>(QStringLiteral("file:///1.jpg")),
        std::make_shared<DMPhoto>(QStringLiteral("file:///2.jpg")),
        std::make_shared<DMPhoto>(QStringLiteral("file:///3.jpg")) };
    // The third photo is marked before the first, to show that the value keeps the list's order
    // and not the order of selection.
    photos.photos[2]->isSelected = true;
    photos.photos[0]->isSelected = true;
    Element plain(object(R"({"element_class": "text", "value": "Hello"})"));

    // Numbers lose prefix and grouping and become JSON numbers: "$1,250,000.50" gives 1250000.5.
    // Dates and times stay text. A number that does not read gives no value instead of 0 or the
    // raw text.
    const Case cases[] = {
        { "boolean", boolean, QJsonValue(true) },
        { "boolean left open", boolIgnored, std::nullopt },
        { "one choice", radio, QJsonValue("B") },
        { "several choices", multi, QJsonValue(QJsonArray { "A", "C" }) },
        { "addresses", mails, QJsonValue(QJsonArray { "a@x.com", "b@x.com" }) },
        { "photos in order", photos, QJsonValue(QJsonArray { "file:///1.jpg", "file:///3.jpg" }) },
        { "text", plain, QJsonValue("Hello") },
        { "integer", textElement("integer", 0, 0, QStringLiteral("1,200")), QJsonValue(qint64(1200)) },
        { "money", textElement("money", 0, 0, QStringLiteral("$1,250,000.50")), QJsonValue(1250000.5) },
        { "float", textElement("float", 0, 0, QStringLiteral("2.5")), QJsonValue(2.5) },
        { "date", textElement("date", 0, 0, QStringLiteral("06/16/2018")), QJsonValue("06/16/2018") },
        { "time", textElement("time", 0, 0, QStringLiteral("9:05 AM")), QJsonValue("9:05 AM") },
        { "number that does not read", textElement("money", 0, 0, QStringLiteral("a lot")), std::nullopt },
        { "empty text", textElement("string", 0, 0, QString()), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.element.jsonValue(), c.value);
    }
}

TEST(ElementIdentity, AnElementEqualsItsEditedCopiesOnly)
{
    const Element original(object(R"({"element_class": "text", "title": "A"})"));
    // Equality follows an identity that copying carries along, not the contents. The edited copy
    // stays equal with a new text and title, while a twin read from identical JSON is a different
    // element.
    Element edited = original;
    edited.text = QStringLiteral("changed");
    edited.title = QStringLiteral("B");
    EXPECT_EQ(edited, original);
    const Element twin(object(R"({"element_class": "text", "title": "A"})"));
    EXPECT_NE(twin, original);

    Form form;
    form.elements = { twin, original };
    // indexOf compares with that same equality, so an edited copy still finds the place of the
    // element it came from, here past the twin at 0.
    EXPECT_EQ(form.elements.indexOf(edited), 1);
}

TEST(FormReset, BackToTheDefinitionsValues)
{
    // The string and the number 4 in the list are not objects and are dropped, leaving three
    // elements.
    Form form(object(R"({"title": "Subject", "instruction": "Enter it", "elements": [
        {"element_class": "text", "key": "a.address", "value": "1 Main St"},
        {"element_class": "radio", "key": "a.kind", "selections": ["X", "Y"], "selected": 0},
        {"element_class": "text", "ui_type": "tag-bubble", "key": "a.to"},
        "not an element", 4]})"));
    ASSERT_EQ(form.elements.size(), 3);
    EXPECT_EQ(form.title, "Subject");
    EXPECT_EQ(form.instruction, "Enter it");
    form.elements[0].text = QStringLiteral("9 Elm St");
    form.elements[1].setSelectedIndex(1);
    form.elements[2].tags = { QStringLiteral("a@x.com") };
    form.isModified = true;
    EXPECT_EQ(form.valuesJson(),
        (QJsonObject { { "address", "9 Elm St" }, { "kind", "Y" }, { "to", QJsonArray { "a@x.com" } } }));

    // Reset returns to the values of the definition, not to an empty form. The "to" element had no
    // tags there, so its key is missing from the result instead of holding an empty array.
    form.reset();
    EXPECT_FALSE(form.isModified);
    EXPECT_EQ(form.valuesJson(), (QJsonObject { { "address", "1 Main St" }, { "kind", "X" } }));
}
