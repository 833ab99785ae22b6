#pragma once

#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class VisibleListingStatus;
class ReportListingStatus;

// A listing's status as the server codes it ("status_code"), with everything the screens
// show for it: name, banner caption and image, badge text, colours and the banner's
// accessibility identifier.
class ListingStatusCode
{
public:
    enum Value : int {
        unknown = 0,
        lead = 25,
        future = 50,
        active = 100,
        acceptedOffer = 200,
        underContract = 240,
        expired = 300,
        rented = 400,
        sold = 500,
        permanentlyOffMarket = 600,
        temporarilyOffMarket = 640,
        adminOrphanedActive = 810,
        adminOrphanedAcceptedOffer = 820,
        adminOrphanedUnderContract = 824,
        adminOrphanedExpired = 830,
        adminOrphanedRented = 840,
        adminOrphanedSold = 850,
        adminOrphanedWithdrawn = 860,
        listhubDeleted = 999,
    };

    constexpr ListingStatusCode(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // The status with exactly this code; no fallback for other codes (the caller picks one).
    static std::optional<ListingStatusCode> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<ListingStatusCode>& allCases();

    QString toString() const;
    QString bannerText() const;
    std::optional<QString> labelText() const;
    QString accessibilityIdentifier() const;
    // The banner image; none for active and accepted-offer listings, or when the catalogue
    // lacks the image.
    std::optional<QImage> bannerImage() const;
    std::optional<UIImage::StatusBanner> bannerImageName() const;
    const QColor& textColor() const;
    const QColor& backgroundColor() const;

    // The filterable status whose codes include this one.
    std::optional<VisibleListingStatus> visibleListingStatus() const;
    // The report section whose codes include this one.
    std::optional<ReportListingStatus> reportListingStatus() const;
    // A fixed mapping onto the filterable statuses that always has an answer.
    VisibleListingStatus toVisibleStatus() const;

    // The status as a listing of `kind` is worded: a closed deal closes the way its kind does (a sale is
    // sold, a rental rented, an administrator's orphaned copy of either keeps its side), so that a record
    // whose code names the other side's closing never reads as a deal it was not. Every other status
    // stands for either kind. Every screen words a listing's status through this.
    ListingStatusCode forKind(ListingTypeClass kind) const;

private:
    Value m_value;
};

inline size_t qHash(ListingStatusCode value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}

#include "VeltmoorUtils/Enums/ReportListingStatus.h"
#include "VeltmoorUtils/Enums/VisibleListingStatus.h"
