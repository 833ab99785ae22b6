#include "VeltmoorUtils/Enums/AmenityType.h"
#include "VeltmoorUtils/Enums/Column.h"
#include "VeltmoorUtils/Enums/ColumnKey.h"
#include "VeltmoorUtils/Enums/ColumnOrder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

using A = AmenityType;
using Icon = UIImage::AssetIdentifier;

// The texts a case-sensitive, whole-text look-up must refuse although each differs from a key only in
// letter case or the space around it.
QStringList nearMisses(const QString& raw)
{
    QString capitalised = raw;
    if (!capitalised.isEmpty())
        capitalised[0] = capitalised[0].toUpper();
    QStringList texts;
    for (const QString& text : { raw.toUpper(), capitalised, raw + u' ', u' ' + raw }) {
        if (text != raw)
            texts.append(text);
    }
    return texts;
}

// A field name as the server writes its fields: lower-case ASCII words joined by "_".
const QRegularExpression& fieldName()
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]+(_[a-z]+)*$"));
    return pattern;
}

TEST(ColumnTest, EveryCaseRoundTripsThroughAFieldNameOfItsOwn)
{
    // The cases stand in their declared order with nothing left out: a case added without its row
    // breaks the count or the order, and its name comes back empty.
    const QList<Column>& cases = Column::allCases();
    ASSERT_EQ(cases.size(), 41);
    QSet<QString> names;
    for (int i = 0; i < cases.size(); ++i) {
        const Column column = cases[i];
        const QString raw = column.rawValue();
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(int(Column::Value(column)), i);
        EXPECT_TRUE(fieldName().match(raw).hasMatch());
        EXPECT_FALSE(names.contains(raw)) << "two columns name one field";
        names.insert(raw);
        EXPECT_EQ(Column::fromRawValue(raw), column);
        for (const QString& text : nearMisses(raw))
            EXPECT_FALSE(Column::fromRawValue(text).has_value()) << text.toStdString();
    }
    // Names no rule gives.
    EXPECT_EQ(Column(Column::none).rawValue(), QStringLiteral("none_column"));
    EXPECT_EQ(Column::fromRawValue("status_code"), Column(Column::ListingStatus));
    EXPECT_EQ(Column(Column::Address).rawValue(), QStringLiteral("bbl"));
    EXPECT_EQ(Column(Column::Resale).rawValue(), QStringLiteral("sponsored"));
    for (const char* raw : { "STATUS_CODE", "Status_code", "None_column", "", "status code", "bogus" })
        EXPECT_FALSE(Column::fromRawValue(QString::fromLatin1(raw)).has_value()) << raw;
}

TEST(ColumnTest, SortKeysAndOrders)
{
    EXPECT_EQ(ColumnKey::Field, QStringLiteral("field"));
    EXPECT_EQ(ColumnKey::Direction, QStringLiteral("dir"));
    EXPECT_EQ(ColumnOrder::None, QStringLiteral("none"));
    EXPECT_EQ(ColumnOrder::Ascending, QStringLiteral("asc"));
    EXPECT_EQ(ColumnOrder::Descending, QStringLiteral("desc"));
}

class AmenityTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = UIImage::catalogFolders();
        UIImage::setCatalogFolders(
            { QDir::cleanPath(testsupport::testDataPath(u"/../../resources/images")) });
    }
    void TearDown() override { UIImage::setCatalogFolders(m_saved); }

private:
    QStringList m_saved;
};

TEST_F(AmenityTypeTest, EveryCaseRoundTripsAndHoldsToItsFamily)
{
    const QList<A>& cases = A::allCases();
    ASSERT_EQ(cases.size(), 62);
    QSet<QString> keys;
    QHash<QString, QList<A>> byTitle;
    for (int i = 0; i < cases.size(); ++i) {
        const A type = cases[i];
        const QString raw = type.rawValue();
        SCOPED_TRACE(raw.toStdString());
        // In declared order with nothing left out; a case without its row reads as `none`'s.
        EXPECT_EQ(int(A::Value(type)), i);
        // The keys of records and requests: plain ASCII, "porte_cochere" for "Porte-Cochère".
        EXPECT_TRUE(fieldName().match(raw).hasMatch());
        EXPECT_FALSE(keys.contains(raw)) << "two amenities share one key";
        keys.insert(raw);
        EXPECT_EQ(A::fromRawValue(raw), type);
        for (const QString& text : nearMisses(raw))
            EXPECT_FALSE(A::fromRawValue(text).has_value()) << text.toStdString();

        // Every amenity but `none` has a title that starts with a capital, with no stray space.
        const QString title = type.toString();
        if (type == A::none) {
            EXPECT_TRUE(title.isEmpty());
        } else {
            ASSERT_FALSE(title.isEmpty());
            EXPECT_TRUE(title.at(0).isUpper()) << title.toStdString();
            EXPECT_EQ(title, title.simplified()) << title.toStdString();
            byTitle[title].append(type);
        }

        // A search filter sets the column of the field its key names; no other amenity sets one.
        if (A::searchTypes().contains(type))
            EXPECT_EQ(std::optional<Column>(type.searchColumn()), Column::fromRawValue(raw));
        else
            EXPECT_EQ(type.searchColumn(), Column::none);

        // An icon named is one the catalogue holds; an amenity without one is not looked up.
        const auto image = type.image();
        if (type == A::none) {
            ASSERT_TRUE(image.has_value());
            EXPECT_TRUE(image->isNull());
        } else if (type.imageIdentifier()) {
            ASSERT_TRUE(image.has_value());
            EXPECT_FALSE(image->isNull());
        } else {
            EXPECT_FALSE(image.has_value());
        }
    }

    // A title shared is one feature's: a search filter and its listing amenity, with one icon.
    for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it) {
        const QList<A>& sharing = it.value();
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_LE(sharing.size(), 2);
        if (sharing.size() == 2) {
            EXPECT_EQ(A::searchTypes().contains(sharing[0]) + A::searchTypes().contains(sharing[1]), 1);
            EXPECT_EQ(A::listingTypes().contains(sharing[0]) + A::listingTypes().contains(sharing[1]), 1);
            EXPECT_EQ(sharing[0].imageIdentifier(), sharing[1].imageIdentifier());
        }
    }

    // Of the listing amenities, these five and every case from pilatesStudio on have no icon.
    const QSet<A> plain { A::den, A::foyer, A::buildingLibrary, A::balcony, A::terrace };
    for (const A& type : A::listingTypes()) {
        const bool iconless = plain.contains(type) || int(A::Value(type)) >= int(A::pilatesStudio);
        EXPECT_EQ(!type.imageIdentifier().has_value(), iconless) << type.rawValue().toStdString();
    }
    for (const A type : { A::searchBuildingLaundry, A::searchWasherDryer, A::buildingLaundry, A::washerDryer })
        EXPECT_EQ(type.imageIdentifier(), std::optional<Icon>(Icon::Laundry)) << type.rawValue().toStdString();
    EXPECT_EQ(A(A::searchGarage).imageIdentifier(), std::optional<Icon>(Icon::Parking));
    EXPECT_EQ(A(A::garage).imageIdentifier(), std::optional<Icon>(Icon::Parking));
    EXPECT_EQ(A(A::searchNewDevelopment).imageIdentifier(), std::optional<Icon>(Icon::Building));

    // Titles no rule gives.
    EXPECT_EQ(A(A::mediaRoom).toString(), QStringLiteral("Media room"));
    EXPECT_EQ(A(A::packageRoom).toString(), QStringLiteral("Package room"));
    EXPECT_EQ(A(A::billiardsRoom).toString(), QStringLiteral("Billiards Room"));
    EXPECT_EQ(A(A::porteCochère).toString(), QString::fromUtf8("Porte-Coch\u00e8re"));
    EXPECT_EQ(A(A::porteCochère).rawValue(), QStringLiteral("porte_cochere"));
    EXPECT_EQ(A(A::none).rawValue(), QStringLiteral("none_amenity_type"));
}

TEST_F(AmenityTypeTest, RawValuesMatchExactly)
{
    EXPECT_EQ(A::fromRawValue("library"), A(A::buildingLibrary));
    EXPECT_EQ(A::fromRawValue("new_development"), A(A::searchNewDevelopment));
    for (const char* raw : { "Library", "MUST_ALLOW_PETS", "", "porte_cochère", "none" })
        EXPECT_FALSE(A::fromRawValue(QString::fromUtf8(raw)).has_value()) << raw;
}

TEST_F(AmenityTypeTest, ParamsWriteTheFilterKey)
{
    EXPECT_EQ(A(A::searchPets).toParam(true), QStringLiteral("must_allow_pets=true"));
    EXPECT_EQ(A(A::searchDoorman).toParam(false), QStringLiteral("must_have_doorman=false"));
}

TEST_F(AmenityTypeTest, ListsInDisplayOrder)
{
    const QList<A> search { A::searchDoorman, A::searchElevator, A::searchNewDevelopment, A::searchWasherDryer,
        A::searchPrewar, A::searchPets, A::searchBuildingLaundry, A::searchOutdoorSpace, A::searchGym, A::searchGarage,
        A::searchWorkingFireplace, A::searchPool, A::searchRooftop };
    EXPECT_EQ(A::searchTypes(), search);
    // Every search filter has its own column.
    QSet<Column> columns;
    for (const A& type : A::searchTypes()) {
        EXPECT_NE(type.searchColumn(), Column::none);
        columns.insert(type.searchColumn());
    }
    EXPECT_EQ(columns.size(), 13);

    const QList<A>& listing = A::listingTypes();
    EXPECT_EQ(listing.size(), 49);
    EXPECT_EQ(listing.first(), A::bikeStorage);
    EXPECT_EQ(listing.last(), A::dogCare);
    EXPECT_EQ(listing.indexOf(A::searchNewDevelopment), 19);
    EXPECT_FALSE(listing.contains(A::none));
    EXPECT_FALSE(search.contains(A::none));
    // The listing amenities are every case but none and the other twelve search filters.
    for (const A& type : A::allCases()) {
        const bool isSearch = A::searchTypes().contains(type);
        const bool expected = type != A::none && (!isSearch || type == A::searchNewDevelopment);
        EXPECT_EQ(listing.contains(type), expected) << type.rawValue().toStdString();
    }
}

TEST_F(AmenityTypeTest, MissingIconsAreAbsent)
{
    UIImage::setCatalogFolders({ QStringLiteral("/nonexistent-catalogue") });
    EXPECT_FALSE(A(A::searchGym).image().has_value());
    ASSERT_TRUE(A(A::none).image().has_value());
}

} // namespace
