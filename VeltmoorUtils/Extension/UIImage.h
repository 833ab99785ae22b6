#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The app's catalogue of named images, and the names of its icons and status banners.
//
// An image is looked up by name in the catalogue folders (by default the bundled
// ":/resources/images"), as "<name>.svg" or "<name>.png"; what loads is cached. A name the
// catalogue lacks gives no image: callers decide what to show.
struct UIImage
{
    UIImage() = delete;

    // Icon names.
    class AssetIdentifier
    {
    public:
        enum Value : int {
            Concierge,
            Loft,
            Penthouse,
            CentralAC,
            Dishwasher,
            FullFloor,
            MultiLevel,
            Playroom,
            MediaRoom,
            PackageRoom,
            ColdStorage,
            AccountBlack,
            Alerts,
            Baths,
            Beds,
            Bicycle,
            Building,
            Checkmark,
            Doorman,
            Elevator,
            Fireplace,
            Friends,
            Garage,
            Garden,
            Gym,
            HistoricDistrict,
            Knob,
            Dragger,
            Laundry,
            ListView,
            MapView,
            MarketReports,
            NavBarBack,
            NavBarBackTradewindLight,
            OutdoorSpace,
            Parking,
            Pets,
            Plane,
            Plus,
            PlusWhite,
            PlusTradewindLight,
            Pool,
            Prewar,
            PropertyType,
            Rooftop,
            Search,
            SegmentedControlSelectedBackground,
            SqFt,
            Storage,
            StreetSign,
            Super,
            Switch,
            TabBarPlane,
            TaxBenefit,
            TrashCan,
            X,
            BorderedCheckBox,
            UncheckedCheckBox,
            ExternalLink,
            CompareUntinted,
            CompareTinted,
            CompareTintedGray,
        };

        constexpr AssetIdentifier(Value value)
            : m_value(value)
        {
        }
        constexpr operator Value() const { return m_value; }

        static std::optional<AssetIdentifier> fromRawValue(const QString& rawValue);
        QString rawValue() const;
        static const QList<AssetIdentifier>& allCases();

    private:
        Value m_value;
    };

    // Listing-status banner names.
    class StatusBanner
    {
    public:
        enum Value : int { Lead, Future, InContract, OffMarket, Rented, Sold, POM, TOM };

        constexpr StatusBanner(Value value)
            : m_value(value)
        {
        }
        constexpr operator Value() const { return m_value; }

        static std::optional<StatusBanner> fromRawValue(const QString& rawValue);
        QString rawValue() const;
        static const QList<StatusBanner>& allCases();

    private:
        Value m_value;
    };

    static std::optional<QImage> fromAssetIdentifier(AssetIdentifier identifier);
    static std::optional<QImage> fromStatus(StatusBanner status);
    // The catalogue image of that name; empty when the catalogue holds none (or the name is
    // empty or tries to leave the catalogue folder).
    static std::optional<QImage> named(const QString& name);
    // The same image drawn for `pixelSize` when the catalogue holds it as a drawing (SVG), so that a
    // picture shown larger than its drawing's own size stays sharp; otherwise named(name). Not cached.
    static std::optional<QImage> named(const QString& name, const QSize& pixelSize);

    // The folders searched, in order. Replacing them empties the cache (tests point the
    // catalogue at the source folder, or at an empty one).
    static QStringList catalogFolders();
    static void setCatalogFolders(const QStringList& folders);
};

inline size_t qHash(UIImage::AssetIdentifier value, size_t seed = 0)
{
    return qHash(int(value), seed);
}
inline size_t qHash(UIImage::StatusBanner value, size_t seed = 0)
{
    return qHash(int(value), seed);
}
