#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QString>

namespace platform {
class Label;
} // namespace platform
class SearchModel;

// A read-only summary of one range of a search: its title, then the lower and the upper bound side by
// side, an open bound reading "ANY".
class SplitPriceCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    enum class CellType { monthlies, openHouses, askingPricePerSquareFoot };

    static inline const QString PlaceholderText = QStringLiteral("ANY");

    explicit SplitPriceCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> minPriceLabel;
    QPointer<platform::Label> maxPriceLabel;

    void setUpFor(CellType type, const SearchModel& searchModel);

protected:
    void layoutSubviews() override;
};
