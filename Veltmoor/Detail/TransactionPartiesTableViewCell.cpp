#include "Veltmoor/Detail/TransactionPartiesTableViewCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Detail/TransactionPartyTableViewCell.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kInset = 12;
constexpr double kLineHeight = 30;

QString heading(const QString& party, qsizetype count)
{
    return StringExtension::pluralize(party, int(std::min<qsizetype>(count, 1 << 30)), QString()).toUpper();
}

} // namespace

TransactionPartiesTableViewCell::TransactionPartiesTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::TransactionPartiesTableViewCellIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    platform::View* content = contentView();
    auto label = [content](double size) {
        auto* made = new VeltmoorLabel(content);
        made->setFontSize(size);
        made->setTextAlignment(platform::TextAlignment::Center);
        made->setAdjustsFontSizeToFitWidth(true);
        made->setMinimumScaleFactor(0.5);
        return made;
    };
    transactionLabel = label(15);
    transactionInfoLabel = label(13);
    buyersLabel = label(14);
    sellersLabel = label(14);
    auto list = [content] {
        auto* table = new platform::TableView(platform::TableView::Style::plain, content);
        table->setScrollEnabled(false);
        table->setSeparatorsVisible(false);
        return table;
    };
    sellersTableView = list();
    buyersTableView = list();

    // As the cell comes out of its layout: a tap that does nothing (so it does not select the row), the cell
    // as both lists' source, the heavy titles and the party rows.
    QPointer<TransactionPartiesTableViewCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->cellTapped();
    }));
    for (platform::TableView* table : { sellersTableView.data(), buyersTableView.data() }) {
        table->setDelegate(this);
        table->setDataSource(this);
    }
    for (VeltmoorLabel* each :
        { sellersLabel.data(), buyersLabel.data(), transactionLabel.data(), transactionInfoLabel.data() })
        each->setTextWeight(TextStyle::heavy);
    for (platform::TableView* table : { sellersTableView.data(), buyersTableView.data() }) {
        table->registerCell(Constants::CellIdentifiers::TransactionPartyTableViewCellIdentifier,
            [] { return new TransactionPartyTableViewCell; });
    }
}

double TransactionPartiesTableViewCell::listHeight(qsizetype namedParties, qint64 additionalParties)
{
    return double(namedParties) * PartyHeight + (additionalParties > 0 ? AdditionalPartiesHeight : 0);
}

void TransactionPartiesTableViewCell::setUpAppearance(const TransactionParties& parties, bool multiUnit)
{
    buyersTableViewHeightConstraint = listHeight(parties.buyers.size(), parties.additionalBuyers);
    sellersTableViewHeightConstraint = listHeight(parties.sellers.size(), parties.additionalSellers);
    setNeedsLayout();

    transactionLabel->setText(parties.saleDate ? QStringLiteral("SALE PARTIES — ")
                + Constants::Date::Formatter().standardStringFormDashes(*parties.saleDate)
                                               : QStringLiteral("SALE PARTIES"));

    QStringList info;
    if (multiUnit) {
        if (parties.unitNumber)
            info.append(*parties.unitNumber);
        if (parties.price) {
            if (const std::optional<QString> price
                = Constants::sharedFullCurrencyFormatter().string(double(*parties.price)))
                info.append(*price);
        }
    }
    transactionInfoLabel->setHidden(info.isEmpty());
    transactionInfoLabel->setText(info.join(QStringLiteral(" — ")));

    transactionParties = parties;

    buyersLabel->setText(heading(QStringLiteral("BUYER"), parties.buyers.size()));
    buyersLabel->setFontSize(14);
    buyersLabel->setTextWeight(TextStyle::medium);
    sellersLabel->setText(heading(QStringLiteral("SELLER"), parties.sellers.size()));
    sellersLabel->setFontSize(14);
    sellersLabel->setTextWeight(TextStyle::medium);

    sellersTableView->reloadData();
    buyersTableView->reloadData();
}

void TransactionPartiesTableViewCell::cellTapped() { }

void TransactionPartiesTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double width = std::max(0.0, contentView()->bounds().width() - 2 * kInset);
    double y = 10;
    auto place = [&](QWidget* view, double height) {
        view->setGeometry(QRectF(kInset, y, width, height).toRect());
        y += height;
    };
    place(transactionLabel, kLineHeight);
    if (!transactionInfoLabel->isHiddenView())
        place(transactionInfoLabel, kLineHeight);
    else
        y += kLineHeight;
    place(buyersLabel, kLineHeight);
    place(buyersTableView, buyersTableViewHeightConstraint);
    place(sellersLabel, kLineHeight);
    place(sellersTableView, sellersTableViewHeightConstraint);
}

int TransactionPartiesTableViewCell::numberOfRows(platform::TableView* table, int)
{
    if (!transactionParties)
        return 0;
    if (table == sellersTableView)
        return int(transactionParties->sellers.size()) + (transactionParties->additionalSellers > 0 ? 1 : 0);
    if (table == buyersTableView)
        return int(transactionParties->buyers.size()) + (transactionParties->additionalBuyers > 0 ? 1 : 0);
    return 0;
}

qreal TransactionPartiesTableViewCell::heightForRow(platform::TableView* table, const platform::IndexPath& path)
{
    if (!transactionParties || (table != sellersTableView && table != buyersTableView))
        return 0;
    const qsizetype named
        = table == sellersTableView ? transactionParties->sellers.size() : transactionParties->buyers.size();
    if (path.row < named)
        return PartyHeight;
    return path.row == named ? AdditionalPartiesHeight : 0;
}

platform::TableViewCell* TransactionPartiesTableViewCell::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    if (!transactionParties || (table != sellersTableView && table != buyersTableView))
        return new platform::TableViewCell;
    auto* row = dynamic_cast<TransactionPartyTableViewCell*>(
        table->dequeueReusableCell(Constants::CellIdentifiers::TransactionPartyTableViewCellIdentifier));
    if (!row)
        return new platform::TableViewCell;
    const bool sellers = table == sellersTableView;
    const QList<TransactionParty>& named = sellers ? transactionParties->sellers : transactionParties->buyers;
    if (path.row >= 0 && path.row < named.size())
        row->setUpAppearance(named.at(path.row));
    else
        row->setUpForAdditionalTransactions(
            sellers ? transactionParties->additionalSellers : transactionParties->additionalBuyers,
            sellers ? QStringLiteral("SELLER") : QStringLiteral("BUYER"));
    return row;
}
