#pragma once

#include "Veltmoor/Network/APIClient.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

class Property;
struct ListingDraft;

// A tile of the my-listings grid, with one of two faces: the new-listing face, or a listing's photo,
// address, neighborhood and asking price. A draft shows the listing face with its state on a badge.
class MyListingsCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit MyListingsCollectionViewCell(QWidget* parent = nullptr);
    ~MyListingsCollectionViewCell() override;

    QPointer<platform::View> createListingContainerView;
    QPointer<platform::View> listingContainerView;
    QPointer<platform::ImageView> listingImage;
    QPointer<platform::Label> listingTitleLabel;
    QPointer<platform::Label> neighborhoodLabel;
    QPointer<platform::Label> listingPriceLabel;
    // "DRAFT" or "SUBMITTED" on a draft's tile; hidden on a listing's.
    QPointer<platform::Label> draftStatusLabel;

    void awakeFromNib();
    void configureAsNewListingCell();
    void configureForListing(const Property& listing);
    void configureForDraft(const ListingDraft& draft);

protected:
    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    void showListingFace();
    APIClient::RequestHandle m_imageRequest;
};
