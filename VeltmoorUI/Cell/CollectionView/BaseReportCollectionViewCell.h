#pragma once

#include "VeltmoorUI/Cell/TableView/Report/ReportTitleBar.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QString>

// The base of the report form's collection items: the 52-point title bar of the report rows,
// without the required strip.
class BaseReportCollectionViewCell : public platform::CollectionViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    static constexpr double cellHeight = ReportTitleBar::cellHeight;

    explicit BaseReportCollectionViewCell(QWidget* parent = nullptr);

    platform::View* titleView() { return m_bar.titleView(); }
    platform::ImageView* imageView() { return m_bar.icon(); }
    platform::Label* titleLabel() { return m_bar.titleLabel(); }
    void setTitleLabel(platform::Label* label) { m_bar.setTitleLabel(label); }

    // Fills the cell from the nib of its class, when there is one, then builds the title bar and
    // calls setupSubview().
    virtual void awakeFromNib();
    virtual void setupSubview();
    void setTitle(const QString& title);
    void hideImageView(bool hide) { m_bar.hideImageView(hide); }

private:
    ReportTitleBar m_bar { false };
};
