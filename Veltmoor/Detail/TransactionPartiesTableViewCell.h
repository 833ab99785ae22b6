#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

class TransactionParties;
namespace platform {
class ImageView;
class Label;
} // namespace platform

// The buyers and sellers of one recorded sale.
class TransactionPartiesTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit TransactionPartiesTableViewCell(QWidget* parent = nullptr);

    static constexpr double PartyHeight = 110;

    // The sale's buyers and sellers; with `multiUnit` the title names the sale's unit.
    void setUpAppearance(const TransactionParties& transactionParties, bool multiUnit);
};
