#pragma once

#include "VeltmoorUtils/Enums/SelectType.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QString>

namespace platform {
class Label;
} // namespace platform

// One option of an option grid: a pill with the option's text, drawn by the grid's choice mode
// and the option's state.
class SelectionCollectionViewCell : public platform::CollectionViewCell, public ReusableView, public NibLoadableView
{
    Q_OBJECT

public:
    explicit SelectionCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    // Outlet, filled by the "SelectionCollectionViewCell" nib.
    platform::Label* elementLabel = nullptr;
    QString accessibilityIDPrefix;
    QString title;

    void configure(const QString& forSelectionElement, bool selected, SelectType selectType,
        const QString& accessibilityIDPrefix);
    void setCellSelected(bool selected, SelectType selectType);
    void updateForSelected(SelectType selectType);
    void updateForDeselected(SelectType selectType);

protected:
    void layoutSubviews() override;
};
