#pragma once

#include "VeltmoorUI/Cell/TableView/Report/RequiredMarker.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/TableViewCell.h"

class PhotoPreviewView;

// A report form's photo element as a table row: the photo strip and the required strip.
class PhotoPreviewTableViewCell : public platform::TableViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    explicit PhotoPreviewTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    static void registerNib();

    // Outlet, filled by the nib.
    PhotoPreviewView* photosPreviewView = nullptr;
    platform::View* requiredView() { return m_required.view(); }

    virtual void awakeFromNib();
    virtual void setupSubview();
    void showRequiredView(bool show);

private:
    RequiredMarker m_required;
};
