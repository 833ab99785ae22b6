#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <optional>

#include "Veltmoor/Models/TransactionParties.h"

class VeltmoorLabel;

// The buyers and sellers of one recorded sale of a listing: "SALE PARTIES" with the sale's date, the unit and
// price of a sale of several units, and a list of each side's parties, each list as high as its rows.
class TransactionPartiesTableViewCell : public platform::TableViewCell,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate
{
    Q_OBJECT

public:
    explicit TransactionPartiesTableViewCell(QWidget* parent = nullptr);

    // Height of one named party's row.
    static constexpr double PartyHeight = 110;
    // Height of the row that counts a side's further parties.
    static constexpr double AdditionalPartiesHeight = 50;

    QPointer<VeltmoorLabel> transactionLabel;
    QPointer<VeltmoorLabel> transactionInfoLabel;
    QPointer<VeltmoorLabel> sellersLabel;
    QPointer<VeltmoorLabel> buyersLabel;
    QPointer<platform::TableView> sellersTableView;
    double sellersTableViewHeightConstraint = 0;
    QPointer<platform::TableView> buyersTableView;
    double buyersTableViewHeightConstraint = 0;
    std::optional<TransactionParties> transactionParties;

    // Every call rewrites the title, the unit line, both headings and both lists. `multiUnit`: the listing sold
    // several units, so the unit and price are shown.
    void setUpAppearance(const TransactionParties& transactionParties, bool multiUnit);
    void cellTapped();
    // Height of one side's list: its named parties and, when it has more, the row that counts them.
    static double listHeight(qsizetype namedParties, qint64 additionalParties);

    int numberOfRows(platform::TableView* table, int section) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void layoutSubviews() override;
};
