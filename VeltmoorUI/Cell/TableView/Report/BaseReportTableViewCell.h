#pragma once

#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/TableViewCell.h"

#include <QString>

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// The base of the report form's rows: a 52-point title bar with the title, an optional icon and a
// red strip marking a required element. The bar is built when the cell awakes from its nib;
// subclasses add their control to it or below it.
class BaseReportTableViewCell : public platform::TableViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    static constexpr double cellHeight = 52;

    explicit BaseReportTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~BaseReportTableViewCell() override;

    platform::View* titleView();
    platform::View* requiredView();
    platform::ImageView* imgView();
    platform::Label* titleLabel();
    void setTitleLabel(platform::Label* label);

    // Fills the cell from the nib of its class, when there is one, then builds the title bar and
    // calls setupSubview().
    virtual void awakeFromNib();
    // Styles the bar; overrides call this first.
    virtual void setupSubview();
    void setTitle(const QString& title);
    void showRequiredView(bool show);
    void hideImageView(bool hide);

private:
    platform::View* m_titleView = nullptr;
    platform::View* m_requiredView = nullptr;
    platform::ImageView* m_imgView = nullptr;
    platform::Label* m_titleLabel = nullptr;
};
