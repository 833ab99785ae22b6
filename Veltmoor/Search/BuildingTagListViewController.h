#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/BaseTagListViewController.h"
#include "Veltmoor/Search/BuildingSearchViewModel.h"
#include "Veltmoor/Search/Polygon.h"

#include <QList>

// The owner of the chosen buildings (the search form): it gives the list once and takes every new one.
class BuildingTagListViewControllerDelegate : public platform::Delegate
{
public:
    virtual ~BuildingTagListViewControllerDelegate() = default;
    virtual QList<Polygon> buildings() = 0;
    virtual void updateBuildings(const QList<Polygon>& buildings) = 0;
};

// The building token picker: every change of the typed text runs a building lookup; a found building
// touched once becomes a token, touched again (or through its token) goes away. The delegate hears the
// whole chosen list after every change and every completed lookup.
class BuildingTagListViewController : public BaseTagListViewController
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("AddressSearchCellIdentifier");
    static constexpr double cellHeight = 88;

    explicit BuildingTagListViewController(QObject* parent = nullptr);
    ~BuildingTagListViewController() override;

    bool noSearchResults = false;
    BuildingSearchViewModel& viewModel();
    platform::DelegateRef<BuildingTagListViewControllerDelegate> delegate;

    void searchTag(const QString& text) override;
    void removeTag(int index) override;

    int numberOfRows(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* tableView, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::unique_ptr<BuildingSearchViewModel> m_viewModel;
};
