#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

class Property;
namespace platform {
class ImageView;
class Label;
} // namespace platform

class SimilarListingTableViewCellDelegate
{
public:
    virtual ~SimilarListingTableViewCellDelegate() = default;
};

// One listing of the teaser under the detail screen.
class SimilarListingTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit SimilarListingTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<SimilarListingTableViewCellDelegate> delegate;

    // The listing's address and price.
    void setUpAppearanceForProperty(const std::shared_ptr<Property>& property);
};
