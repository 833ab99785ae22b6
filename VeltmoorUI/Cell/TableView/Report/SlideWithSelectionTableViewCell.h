#pragma once

#include "VeltmoorUI/Cell/TableView/Report/RequiredMarker.h"
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionParts.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/TableViewCell.h"

// A report element with a main choice and a sub-selection for the chosen option: the title and
// the slider on top, the sub-option grid and its count below, and the required strip.
class SlideWithSelectionTableViewCell : public platform::TableViewCell,
                                        public ReusableView,
                                        public NibLoadableView,
                                        public SlideWithSelectionParts
{
    Q_OBJECT

public:
    explicit SlideWithSelectionTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    static void registerNib();

    // Outlet, filled by the nib.
    platform::Label* cellTitleLabel = nullptr;
    // The required strip, made on first use, hidden.
    platform::View* requiredView() { return m_required.view(); }

    virtual void awakeFromNib();
    virtual void setupSubview();
    void reloadData();
    void showRequiredView(bool show);
    // The title, the slider rebuilt from the main options, then the index selected.
    void setCellTitle(const QString& title, const QStringList& slide, int selected);

private:
    RequiredMarker m_required;
};
