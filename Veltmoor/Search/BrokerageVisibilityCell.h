#pragma once

#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"

#include <QHash>

namespace platform {
class Button;
class Label;
} // namespace platform

// The brokerage row: three toggles for where a search takes listings from (the brokerage's internal
// listings, its public ones, other brokerages'). It only shows and flips them; the form writes the
// search.
class BrokerageVisibilityCell : public BaseSearchTableViewCell, public BaseSearchTableViewCellViewSource
{
    Q_OBJECT

public:
    explicit BrokerageVisibilityCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::Button* brokerageInternalButton = nullptr;
    platform::Button* brokerageExternalButton = nullptr;
    platform::Button* nonBrokerageExternalButton = nullptr;
    platform::Label* brokerageInternalLabel = nullptr;
    platform::Label* brokerageExternalLabel = nullptr;
    platform::Label* nonBrokerageExternalLabel = nullptr;
    platform::View* bgView = nullptr;
    QHash<platform::Button*, platform::Label*> switches;

    void awakeFromNib() override;
    void toggleSelection(platform::Button* sender);
    void resetButtons();
    void selectButton(platform::Button* button);
    platform::Button* buttonFor(SearchModel::BrokerageVisibility visibilityType) const;
    void updateAccID(platform::Label* label, bool isSelected);

    platform::View* getContainerView() override { return bgView; }
    std::optional<int> getBottomPadding() override { return 20; }

protected:
    void layoutSubviews() override;

private:
    void paint(platform::Label* label, bool selected);
};
