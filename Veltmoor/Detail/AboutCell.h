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

class AboutCellDelegate
{
public:
    virtual ~AboutCellDelegate() = default;
    virtual void aboutCellTapped() = 0;
};

// The description of the listing.
class AboutCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit AboutCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<AboutCellDelegate> delegate;

    // Shows the description.
    void setUpAppearance(const QString& description);
    // The height the description needs in this row at the device width.
    double getHeight(const QString& description) const;

protected:
    void layoutSubviews() override;
};
