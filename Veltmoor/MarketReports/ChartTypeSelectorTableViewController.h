#pragma once

#include "Veltmoor/MarketReports/ChartKind.h"
#include "Veltmoor/MarketReports/ChartSelection.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ActivityIndicator;
class Label;
class View;
} // namespace platform
class ChartBaseModel;
class ChartSelectionElement;

class ChartTypeSelectorTableViewControllerDelegate
{
public:
    virtual ~ChartTypeSelectorTableViewControllerDelegate() = default;
    // Makes a chart of the template; `completion` hears whether it was made.
    virtual void createChartWith(const ChartSelection& selection, std::optional<int> row,
        std::function<void(bool)> completion)
        = 0;
    virtual bool canGenerateChart() = 0;
};

// One template of the catalogue panel; the chosen row spins until its chart is made.
class ChartSelectionTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit ChartSelectionTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> cellTitleLabel;
    QPointer<platform::ActivityIndicator> loadingIndicator;
    QPointer<platform::View> selectionContainerView;

    void setSelected(bool selected, bool animated) override;

protected:
    void layoutSubviews() override;
};

// The slide-down list of the chart templates of one kind under one data set, in one section or, for
// townhouses, under the headers of their three record sets. Templates of charts already on the report
// are greyed and take no tap (those over closings excepted: their years can differ). A tap checks the
// connection and the townhouse privilege and hands the template to the delegate.
class ChartTypeSelectorTableViewController : public platform::TableViewController
{
    Q_OBJECT

public:
    explicit ChartTypeSelectorTableViewController(QObject* parent = nullptr);

    static inline const QString ChartTypeSelectorTableViewCellReuseId
        = QStringLiteral("ChartTypeSelectorTableViewCellReuseId");

    QPointer<platform::Label> headerTitleLabel;
    WeakDelegate<ChartTypeSelectorTableViewControllerDelegate> delegate;
    QMap<int, QList<std::shared_ptr<ChartSelectionElement>>> selections;
    QString headerTitleText;
    ChartKind selectedChartKind = ChartKind::placeholder;
    QList<std::shared_ptr<ChartBaseModel>> alreadyCreatedChartModels;

    void fixTableViewInsets();
    void setTableViewContentTo(ChartKind kind, ChartListingType listingType, std::function<void(bool)> completionHandler = {});
    void setHeaderTitleLabelText(const QString& text);
    void preselectCellWithModel(const std::shared_ptr<ChartBaseModel>& model);
    void setAlreadyCreatedChartModels(const QList<std::shared_ptr<ChartBaseModel>>& models);

    // The section number shown at a table section: the sections present, in ascending order.
    int sectionKey(int tableSection) const;
    // The template of a row, or none.
    std::shared_ptr<ChartSelectionElement> templateAt(const platform::IndexPath& path) const;
    static QString rowTitle(const QString& templateName);

    int numberOfSections(platform::TableView*) override;
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return 48; }
    qreal heightForHeader(platform::TableView*, int section) override;
    platform::View* viewForHeader(platform::TableView*, int section) override;
    void didSelectRow(platform::TableView*, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    bool isAlreadyCreated(const ChartSelectionElement& element) const;
    void nameScreen();
};
