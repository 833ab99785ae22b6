/*
 * Checks elements and forms built directly in code: the JSON key taken from a dotted key, the
 * texts gathered under those keys, and what a copied form shares with its source.
 */
#include "VeltmoorDataModel/Form.h"

#include <QJsonObject>

#include <gtest/gtest.h>

// Empty pieces are skipped: "listing..price." ends in a dot, so the last piece that holds anything
// is price. A key of dots alone has no such piece and gives no JSON key.
TEST(ElementKey, TheLastPieceOfADottedKey)
{
    const struct {
        std::optional<QString> key;
        std::optional<QString> jsonKey;
    } cases[] = {
        { QStringLiteral("listing.details.sqft"), QStringLiteral("sqft") },
        { QStringLiteral("price"), QStringLiteral("price") },
        { QStringLiteral("listing..price."), QStringLiteral("price") },
        { QStringLiteral("."), std::nullopt },
        { QStringLiteral("..."), std::nullopt },
        { QStringLiteral(""), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(Element(UIType::singleLine, c.key).jsonKey(), c.jsonKey);
    }
}

TEST(FormJson, KeyedTextsUnderTheirListingKeys)
{
    // Elements without a text or a usable key add nothing. Both b.price and c.price shorten to
    // price, and the later one wins, so "$2" remains, as typed and not as a number.
    Form form;
    form.elements = { Element(UIType::singleLine, QStringLiteral("a.address_with_unit"), QStringLiteral("1 Main St")),
        Element(UIType::singleLine, QStringLiteral("a.sqft"), std::nullopt),
        Element(UIType::halfWidth, std::nullopt), Element(UIType::multiLine, QStringLiteral("."), QStringLiteral("x")),
        Element(UIType::singleLine, QStringLiteral("b.price"), QStringLiteral("$1")),
        Element(UIType::singleLine, QStringLiteral("c.price"), QStringLiteral("$2")) };
    const QJsonObject expected { { "address_with_unit", "1 Main St" }, { "price", "$2" } };
    EXPECT_EQ(form.elementJson(), expected);
    EXPECT_TRUE(Form().elementJson().isEmpty());
}

TEST(FormValues, CopiesAreSeparateButShareTheirPhotos)
{
    Form form;
    form.elements = { Element(UIType::halfWidth, std::nullopt) };
    form.elements[0].photos = { std::make_shared<DMPhoto>(QStringLiteral("file:///1.jpg")) };
    Form edited = form;
    edited.elements[0].text = QStringLiteral("changed");
    // The flag is set through the copy but shows in the source, because both lists point to one
    // photo. Only copy() makes a separate photo.
    edited.elements[0].photos[0]->isSelected = true;
    EXPECT_FALSE(form.elements[0].text);
    EXPECT_TRUE(form.elements[0].photos[0]->isSelected);
    EXPECT_EQ(form.elements[0].selectedPhotos().size(), 1);

    const auto copied = form.elements[0].photos[0]->copy();
    copied->isSelected = false;
    EXPECT_EQ(copied->urlString, "file:///1.jpg");
    EXPECT_TRUE(form.elements[0].photos[0]->isSelected);
}
