#pragma once

#include "Veltmoor/Search/NeighborhoodSearchViewController.h"

// The neighborhood picker with a table of one row per section: the chosen places stay in the token list
// above it, the row below is the picker's own first row. Made only by the scene that names it.
class NeighborhoodTagListViewController : public NeighborhoodSearchViewController
{
    Q_OBJECT

public:
    explicit NeighborhoodTagListViewController(QObject* parent = nullptr);

protected:
    int numberOfRows(platform::TableView* tableView, int section) override;
};
