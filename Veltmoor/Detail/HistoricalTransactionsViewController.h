#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QPointer>

class BuildingTableViewController;

// The searchable, sortable list of a building's recorded sales. So far it holds the building screen it
// reads the building from, which that screen sets when it opens the list.
class HistoricalTransactionsViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    QPointer<BuildingTableViewController> parentVC;
};
