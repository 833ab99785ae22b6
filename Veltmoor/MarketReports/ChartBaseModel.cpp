#include "Veltmoor/MarketReports/ChartBaseModel.h"

std::shared_ptr<ChartBaseModel> ChartBaseModel::chartModelFromRawData(
    CellType cellType, const QJsonValue&, const QString&, const QString&)
{
    // No chart class is known yet, so no answer fits a shape.
    switch (cellType) {
    case CellType::none:
        break;
    }
    return nullptr;
}
