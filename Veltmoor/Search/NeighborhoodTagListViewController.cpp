#include "Veltmoor/Search/NeighborhoodTagListViewController.h"

NeighborhoodTagListViewController::NeighborhoodTagListViewController(QObject* parent)
    : NeighborhoodSearchViewController(parent)
{
}

int NeighborhoodTagListViewController::numberOfRows(platform::TableView*, int)
{
    return 1;
}
