/*
 * Maps chart families to and from numbers and button positions, and gives each its texts and icon.
 * The numeric values matter: fromRawValue accepts the range from the first to the last, and
 * kindForIndex casts the first four button positions straight to families. Each family has up to
 * three wordings, for its button, its description and its long description.
 */
#include "Veltmoor/MarketReports/ChartKind.h"

#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Localization.h"

std::optional<ChartKind> ChartKind::fromRawValue(int rawValue)
{
    // Relies on the enum having no gaps between breakdown and placeholder; a family added after
    // placeholder would be refused until this bound moves.
    if (rawValue < breakdown || rawValue > placeholder)
        return std::nullopt;
    return ChartKind(Value(rawValue));
}

std::optional<ChartKind> ChartKind::kindForIndex(int index, ChartListingType underChartClass)
{
    if (index < 0 || index > 4)
        return std::nullopt;
    // Positions 0 to 3 equal the values of breakdown, distribution, location and median, so
    // reordering the enum would change what these buttons select.
    if (index < 4)
        return ChartKind(Value(index));
    // Position 4 depends on the data set: historicalListing gives trends, while townHouses gives
    // premium. historicalTownhouses also gives premium.
    if (underChartClass == ChartListingType::historicalListing || underChartClass == ChartListingType::management)
        return trends;
    return premium;
}

QString ChartKind::buttonTitle() const
{
    switch (m_value) {
    case breakdown:
        return QStringLiteral("MKT SHARE");
    case distribution:
        return QStringLiteral("DISTRIBUTION");
    case location:
        return QStringLiteral("LOCATION");
    case median:
        return QStringLiteral("MEDIAN");
    case premium:
        return QStringLiteral("FEATURES");
    case trends:
        return QStringLiteral("TRENDS");
    case placeholder:
        return {};
    }
    // Reached only by a value outside the enum. Without a default case, the compiler can warn when
    // a new family is not handled above.
    return {};
}

std::optional<QImage> ChartKind::buttonImage() const
{
    QString asset;
    switch (m_value) {
    case breakdown:
        asset = QStringLiteral("market_report_break_down");
        break;
    case distribution:
        asset = QStringLiteral("market_report_distribution");
        break;
    case location:
        asset = QStringLiteral("market_report_location");
        break;
    case median:
        asset = QStringLiteral("123");
        break;
    case premium:
        asset = QStringLiteral("market_report_premium");
        break;
    case trends:
        asset = QStringLiteral("trends");
        break;
    case placeholder:
        // Leaves before the asset lookup, as the placeholder has no icon name.
        return std::nullopt;
    }
    return UIImage::named(asset);
}

QString ChartKind::description() const
{
    QString key;
    switch (m_value) {
    case breakdown:
        key = QStringLiteral("Mkt Share");
        break;
    case distribution:
        key = QStringLiteral("Distribution");
        break;
    case location:
        key = QStringLiteral("Location");
        break;
    case median:
        key = QStringLiteral("Median");
        break;
    case premium:
        key = QStringLiteral("Feature Premium");
        break;
    case trends:
        key = QStringLiteral("Trends");
        break;
    case placeholder:
        key = QStringLiteral("Placeholder");
        break;
    }
    // Upper-cased after the lookup, so the translation key is the mixed-case text, "Mkt Share" and
    // not "MKT SHARE".
    return platform::localized(key, key).toUpper();
}

// Differs from buttonTitle only for breakdown, which is spelled out here instead of shortened.
QString ChartKind::longDescription() const
{
    switch (m_value) {
    case breakdown:
        return QStringLiteral("MARKET SHARE");
    case placeholder:
        return {};
    default:
        return buttonTitle();
    }
}
