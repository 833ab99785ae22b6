#pragma once

#include "Veltmoor/Search/SearchSelectorTableViewCell.h"

// The bathroom choices, none to four and more with one and a half among them, and "any".
class SearchBathroomSelectorTableViewCell : public SearchSelectorTableViewCell
{
    Q_OBJECT

public:
    explicit SearchBathroomSelectorTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::Button> oneAndHalfButton;

    void awakeFromNib() override;
    void selectButton(platform::Button* button) override;
};
