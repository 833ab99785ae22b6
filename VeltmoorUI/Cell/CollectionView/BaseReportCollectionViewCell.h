#pragma once

#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QString>

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// The base of the report form's collection items: the 52-point title bar of the report rows,
// without the required strip.
class BaseReportCollectionViewCell : public platform::CollectionViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    static constexpr double cellHeight = 52;

    explicit BaseReportCollectionViewCell(QWidget* parent = nullptr);
    ~BaseReportCollectionViewCell() override;

    platform::View* titleView();
    platform::ImageView* imageView();
    platform::Label* titleLabel();
    void setTitleLabel(platform::Label* label);

    // Fills the cell from the nib of its class, when there is one, then builds the title bar and
    // calls setupSubview().
    virtual void awakeFromNib();
    virtual void setupSubview();
    void setTitle(const QString& title);
    void hideImageView(bool hide);

private:
    platform::View* m_titleView = nullptr;
    platform::ImageView* m_imageView = nullptr;
    platform::Label* m_titleLabel = nullptr;
};
