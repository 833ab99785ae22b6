#pragma once

#include "VeltmoorUI/Cell/TableView/Report/ReportTitleBar.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/TableViewCell.h"

#include <QString>

// The base of the report form's rows: a 52-point title bar with the title, an optional icon and a
// red strip marking a required element. The bar is built when the cell awakes from its nib;
// subclasses add their control to it or below it.
class BaseReportTableViewCell : public platform::TableViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    static constexpr double cellHeight = ReportTitleBar::cellHeight;

    explicit BaseReportTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::View* titleView() { return m_bar.titleView(); }
    platform::View* requiredView() { return m_bar.requiredView(); }
    platform::ImageView* imgView() { return m_bar.icon(); }
    platform::Label* titleLabel() { return m_bar.titleLabel(); }
    void setTitleLabel(platform::Label* label) { m_bar.setTitleLabel(label); }

    // Fills the cell from the nib of its class, when there is one, then builds the title bar and
    // calls setupSubview().
    virtual void awakeFromNib();
    // Styles the bar; overrides call this first.
    virtual void setupSubview();
    void setTitle(const QString& title);
    void showRequiredView(bool show);
    void hideImageView(bool hide) { m_bar.hideImageView(hide); }

private:
    ReportTitleBar m_bar { true };
};
