/*
 * Maps icon and banner values to image names through two constant tables, and names to decoded
 * images through one process-wide catalogue. Both enum lookups reduce to a raw name and go through
 * named(), which checks the name, tries the cache, then searches the folders and stores what it
 * decoded. The folder list and the cache share one mutex, held for short reads and writes but not
 * while files are decoded. A load that began under an older folder list therefore compares lists
 * before it may touch the cache.
 */
#include "VeltmoorUtils/Extension/UIImage.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>

#include <array>

namespace {

using Asset = UIImage::AssetIdentifier;
using Banner = UIImage::StatusBanner;

struct AssetRow
{
    Asset::Value value;
    const char* name;
};

// The single source for both directions of the name mapping and for the order of allCases(). A new
// enumerator needs a row here and a larger array size; a size larger than the number of rows would
// leave zeroed rows with a null name. File names often differ from the enumerators: Beds is
// "bedroom" and SqFt is "ruler".
constexpr std::array<AssetRow, 62> assetRows { {
    { Asset::Concierge, "concierge" },
    { Asset::Loft, "loft" },
    { Asset::Penthouse, "penthouse" },
    { Asset::CentralAC, "central_ac" },
    { Asset::Dishwasher, "dishwasher" },
    { Asset::FullFloor, "full_floor" },
    { Asset::MultiLevel, "multi_level" },
    { Asset::Playroom, "playroom" },
    { Asset::MediaRoom, "media_room" },
    { Asset::PackageRoom, "package_room" },
    { Asset::ColdStorage, "cold_storage" },
    { Asset::AccountBlack, "account_black" },
    { Asset::Alerts, "alert_icon" },
    { Asset::Baths, "bathroom" },
    { Asset::Beds, "bedroom" },
    { Asset::Bicycle, "bicycle" },
    { Asset::Building, "building" },
    { Asset::Checkmark, "checkmark" },
    { Asset::Doorman, "doorman" },
    { Asset::Elevator, "elevator" },
    { Asset::Fireplace, "fireplace" },
    { Asset::Friends, "friends" },
    { Asset::Garage, "anim_garage" },
    { Asset::Garden, "garden" },
    { Asset::Gym, "gym" },
    { Asset::HistoricDistrict, "historic_district" },
    { Asset::Knob, "knob_upd" },
    { Asset::Dragger, "dragger" },
    { Asset::Laundry, "laundry" },
    { Asset::ListView, "listResults" },
    { Asset::MapView, "map" },
    { Asset::MarketReports, "analytics" },
    { Asset::NavBarBack, "chevronLeft" },
    { Asset::NavBarBackTradewindLight, "iconPrevious" },
    { Asset::OutdoorSpace, "outdoor_space" },
    { Asset::Parking, "parking" },
    { Asset::Pets, "pets" },
    { Asset::Plane, "plane" },
    { Asset::Plus, "plus" },
    { Asset::PlusWhite, "plus_white" },
    { Asset::PlusTradewindLight, "iconAddNew2" },
    { Asset::Pool, "pool" },
    { Asset::Prewar, "prewar" },
    { Asset::PropertyType, "property_type" },
    { Asset::Rooftop, "rooftop" },
    { Asset::Search, "search" },
    { Asset::SegmentedControlSelectedBackground, "selected_background" },
    { Asset::SqFt, "ruler" },
    { Asset::Storage, "storage" },
    { Asset::StreetSign, "street_sign" },
    { Asset::Super, "super" },
    { Asset::Switch, "switch" },
    { Asset::TabBarPlane, "tab_bar_plane" },
    { Asset::TaxBenefit, "tax_benefits" },
    { Asset::TrashCan, "trashcan" },
    { Asset::X, "x" },
    { Asset::BorderedCheckBox, "contract_button_checked" },
    { Asset::UncheckedCheckBox, "contract_button_unchecked" },
    { Asset::ExternalLink, "external_link" },
    { Asset::CompareUntinted, "compare_untinted" },
    { Asset::CompareTinted, "compare_tinted" },
    { Asset::CompareTintedGray, "compare_tinted_gray" },
} };

struct BannerRow
{
    Banner::Value value;
    const char* name;
};

constexpr std::array<BannerRow, 8> bannerRows { {
    { Banner::Lead, "lead_status_banner" },
    { Banner::Future, "future_status_banner" },
    { Banner::InContract, "in_contract_status_banner" },
    { Banner::OffMarket, "off_market_status_banner" },
    { Banner::Rented, "rented_status_banner" },
    { Banner::Sold, "sold_status_banner" },
    { Banner::POM, "pom_status_banner" },
    { Banner::TOM, "tom_status_banner" },
} };

struct Catalog
{
    QMutex mutex;
    QStringList folders { QStringLiteral(":/resources/images") };
    // Keyed by bare name, without folder or extension, so an entry is valid only for the current
    // value of folders.
    QHash<QString, QImage> cache;
};

// Built on the first call; the language makes that initialisation happen once even when several
// threads arrive together.
Catalog& catalog()
{
    static Catalog instance;
    return instance;
}

// Keeps a lookup inside the catalogue folders by refusing separators and any "..", so "a..b" is
// refused as well, while a single dot as in "icon.small" passes.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

// Folder order outranks file type: a PNG in the first folder is taken before an SVG in the second.
// A file that exists but does not decode is passed over, and the search goes on with the next
// candidate.
QImage loadFromFolders(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        // Within one folder the SVG is tried before the PNG.
        for (const char* extension : { "svg", "png" }) {
            const QString path = QDir(folder).filePath(name + u'.' + QLatin1String(extension));
            if (!QFileInfo::exists(path))
                continue;
            QImageReader reader(path);
            QImage image = reader.read();
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

} // namespace

// The match is exact and case-sensitive: "bedroom" gives Beds, while "Beds" and "Bedroom" give
// nothing.
std::optional<UIImage::AssetIdentifier> UIImage::AssetIdentifier::fromRawValue(const QString& rawValue)
{
    for (const AssetRow& row : assetRows) {
        if (rawValue == QLatin1String(row.name))
            return AssetIdentifier(row.value);
    }
    return std::nullopt;
}

QString UIImage::AssetIdentifier::rawValue() const
{
    for (const AssetRow& row : assetRows) {
        if (row.value == m_value)
            return QString::fromLatin1(row.name);
    }
    // Reached for a value without a row, such as an integer cast to Value; named() then refuses
    // the empty name.
    return {};
}

// Filled from the table on first use and kept until exit, so callers may hold on to the reference.
const QList<UIImage::AssetIdentifier>& UIImage::AssetIdentifier::allCases()
{
    static const QList<AssetIdentifier> cases = [] {
        QList<AssetIdentifier> list;
        for (const AssetRow& row : assetRows)
            list.append(row.value);
        return list;
    }();
    return cases;
}

// Compares against the full file name: "sold_status_banner" gives Sold, plain "sold" gives
// nothing.
std::optional<UIImage::StatusBanner> UIImage::StatusBanner::fromRawValue(const QString& rawValue)
{
    for (const BannerRow& row : bannerRows) {
        if (rawValue == QLatin1String(row.name))
            return StatusBanner(row.value);
    }
    return std::nullopt;
}

QString UIImage::StatusBanner::rawValue() const
{
    for (const BannerRow& row : bannerRows) {
        if (row.value == m_value)
            return QString::fromLatin1(row.name);
    }
    return {};
}

const QList<UIImage::StatusBanner>& UIImage::StatusBanner::allCases()
{
    static const QList<StatusBanner> cases = [] {
        QList<StatusBanner> list;
        for (const BannerRow& row : bannerRows)
            list.append(row.value);
        return list;
    }();
    return cases;
}

std::optional<QImage> UIImage::fromAssetIdentifier(AssetIdentifier identifier)
{
    return named(identifier.rawValue());
}

std::optional<QImage> UIImage::fromStatus(StatusBanner status)
{
    return named(status.rawValue());
}

std::optional<QImage> UIImage::named(const QString& name)
{
    if (!isPlainName(name))
        return std::nullopt;
    Catalog& c = catalog();
    QStringList folders;
    {
        QMutexLocker lock(&c.mutex);
        const auto cached = c.cache.constFind(name);
        if (cached != c.cache.constEnd())
            return *cached;
        // The copy serves the search after the lock is released and is also the record of which
        // folders the image came from.
        folders = c.folders;
    }
    // Decoding happens outside the lock; two threads may both load a name once, harmlessly.
    const QImage image = loadFromFolders(folders, name);
    // Misses are not remembered, so a name that failed is searched for again on the next call and
    // can succeed once its file exists.
    if (image.isNull())
        return std::nullopt;
    QMutexLocker lock(&c.mutex);
    // setCatalogFolders() may have run during decoding. Storing the image then would put a picture
    // from the old folders into the freshly emptied cache; the caller still receives it.
    if (c.folders == folders)
        c.cache.insert(name, image);
    return image;
}

// Looks for an SVG through all folders first, so a drawing in a later folder wins over a PNG in an
// earlier one. A refused name, or a size with a zero or negative side, goes straight to the
// unsized lookup, which checks the name again.
std::optional<QImage> UIImage::named(const QString& name, const QSize& pixelSize)
{
    if (isPlainName(name) && pixelSize.isValid() && !pixelSize.isEmpty()) {
        for (const QString& folder : catalogFolders()) {
            const QString path = QDir(folder).filePath(name + QStringLiteral(".svg"));
            if (!QFileInfo::exists(path))
                continue;
            QImageReader reader(path);
            // Must be set before read(), so that the drawing is rendered at this size and not
            // enlarged afterwards. The size is used as given, without keeping the aspect ratio.
            reader.setScaledSize(pixelSize);
            const QImage image = reader.read();
            if (!image.isNull())
                return image;
        }
    }
    return named(name);
}

QStringList UIImage::catalogFolders()
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    return c.folders;
}

void UIImage::setCatalogFolders(const QStringList& folders)
{
    Catalog& c = catalog();
    // List and cache change under one lock, so no other thread can see the new folders together
    // with images from the old ones.
    QMutexLocker lock(&c.mutex);
    c.folders = folders;
    c.cache.clear();
}
