#pragma once

#include "Veltmoor/Search/SearchSelectorTableViewCell.h"

// The bedroom choices, studio to five and more, and "any".
class SearchBedroomSelectorTableViewCell : public SearchSelectorTableViewCell
{
    Q_OBJECT

public:
    explicit SearchBedroomSelectorTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    void awakeFromNib() override;
    void selectButton(platform::Button* button) override;
};
