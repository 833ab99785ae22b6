#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>
#include <QString>

class UnitHistoryView;

// An item of the unit-history list: one timeline row filling the cell.
class UnitHistoryCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    static inline const QString nibName = QStringLiteral("UnitHistoryCollectionViewCell");
    static inline const QString identifier = nibName;

    explicit UnitHistoryCollectionViewCell(QWidget* parent = nullptr);

    QPointer<UnitHistoryView> unitHistoryView;

    // A reused row shows neither button nor badge until it is filled again.
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;
};
