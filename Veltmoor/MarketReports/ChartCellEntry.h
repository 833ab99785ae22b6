#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

#include <memory>

class ChartBaseModel;

// One chart of a chart screen: its model and the tile last handed out for it (none until shown).
struct ChartCellEntry
{
    std::shared_ptr<ChartBaseModel> model;
    QPointer<platform::CollectionViewCell> cell;
};
