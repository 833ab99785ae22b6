#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The two sections the cell serves report taps through their own interfaces.
class FeaturesAndAmenityCellDelegate
{
public:
    virtual ~FeaturesAndAmenityCellDelegate() = default;
};

class MoreInfoItemsCellDelegate
{
public:
    virtual ~MoreInfoItemsCellDelegate() = default;
};

// A feature with its icon, or a fact with its value: one cell for two sections.
class MoreInfoAndAmenityCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit MoreInfoAndAmenityCell(QWidget* parent = nullptr);

    // Not owned; the row has exactly one of the two, the one of the section it shows.
    WeakDelegate<FeaturesAndAmenityCellDelegate> featuresAndAmenitiesDelegate;
    WeakDelegate<MoreInfoItemsCellDelegate> moreInfoDelegate;

    // A title with an icon.
    void setUpAppearance(const QString& title, const QImage& cellImage);
    // A title with a value.
    void setUpAppearance(const QString& title, const QString& cellDescription);
};
