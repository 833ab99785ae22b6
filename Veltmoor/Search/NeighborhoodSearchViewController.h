#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/NeighborhoodGroupSelectorTableViewCell.h"
#include "Veltmoor/Search/NeighborhoodSearchViewModel.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class City;
class NeighborhoodGroup;
class Region;

// How the neighborhood picker reports to its owner (the search form).
class NeighborhoodSearchSelectionDelegate : public platform::Delegate
{
public:
    virtual ~NeighborhoodSearchSelectionDelegate() = default;
    // The picking pass ended with these neighborhoods (reference ids) chosen.
    virtual void didEnterSearchWithNeighborhoods(const QList<qint64>& neighborhoods) = 0;
    // Any selection change made on the picker.
    virtual void didChangeNeighborhoodSelection() = 0;
};

// The location picker of a search: a token list of the chosen places above a table of the geography tree
// (cities, their groups, the groups' neighborhoods) with check boxes, expand buttons on cities and groups, and
// filtering by the text typed into the token list. It edits the selection flags of the tree it is handed.
class NeighborhoodSearchViewController : public platform::ViewController,
                                         private platform::TableViewDataSource,
                                         private platform::TableViewDelegate,
                                         private NeighborhoodGroupSelectorTableViewCellDelegate,
                                         private TagListViewDataSource,
                                         private TagListViewDelegate
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 44;

    explicit NeighborhoodSearchViewController(QObject* parent = nullptr);
    ~NeighborhoodSearchViewController() override;

    platform::TableView* tableView() const { return m_tableView; }
    TagListView* tagContainerView() const { return m_tagContainerView; }
    // The gap below the table; set on the tablet while the keyboard shows.
    double neighborhoodsTableBottomInset() const { return m_neighborhoodsTableBottomInset; }
    // Made on first use, with its cities collapsed.
    NeighborhoodSearchViewModel& viewModel();

    platform::DelegateRef<NeighborhoodSearchSelectionDelegate> searchModelDelegate;

    virtual void resignSubviewFirstResponder();
    virtual void keyboardWillChangeFrame(const QVariantMap& userInfo);
    virtual void setRegion(const std::shared_ptr<Region>& region);
    virtual void deselectGeographicalScopeWithName(const QString& name);
    virtual void resetNeighborhoods();
    virtual void neighborhoodSearchShouldEnd();
    // Empties the token list's search text and clears the filter, when there is text.
    void clearTagContainerSearchText();

    int supportedOrientations() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    virtual void configureTableView();
    virtual void configureTagContainerView();
    // platform::TableViewDataSource
    int numberOfRows(platform::TableView*, int section) override;

private:
    void update(platform::TableView* tableView, const platform::IndexPath& selectionAt);
    int hide(bool hidden, const std::shared_ptr<NeighborhoodGroup>& group);
    int hide(bool hidden, const std::shared_ptr<City>& city);
    void layoutContent();

    // platform::TableViewDataSource
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    // platform::TableViewDelegate
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return rowHeight; }
    std::optional<platform::IndexPath> willSelectRow(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    void didDeselectRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView*) override { resignSubviewFirstResponder(); }
    // NeighborhoodGroupSelectorTableViewCellDelegate
    void neighborhoodGroupSelectorTableViewCell(NeighborhoodGroupSelectorTableViewCell* cell, bool expandGroup) override;
    // TagListViewDataSource
    int tagListViewNumberOfItems(TagListView*, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView*, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path) override;
    // TagListViewDelegate
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    void tagListViewSearch(TagListView* tagListView, const QString& text) override;

    QPointer<platform::TableView> m_tableView;
    QPointer<TagListView> m_tagContainerView;
    double m_neighborhoodsTableBottomInset = 0;
    std::unique_ptr<NeighborhoodSearchViewModel> m_viewModel;
    platform::ObserverToken m_keyboardObserver;
};
