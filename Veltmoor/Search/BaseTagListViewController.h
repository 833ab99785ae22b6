#pragma once

#include "Veltmoor/Network/BaseViewController.h"
#include "Veltmoor/Search/BaseTagListViewModel.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QVariantMap>

namespace platform {
class AnchorConstraint;
}

// The base of the search form's token pickers, built in code: a token list with an inline search field
// across the top and a table of the subclass's rows below it. The subclass says what typed text looks for
// (searchTag), what removing a token means (removeTag) and what the table shows; the base keeps the
// views, their layout, the keyboard and the token texts.
class BaseTagListViewController : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public TagListViewDataSource,
                                  public TagListViewDelegate
{
    Q_OBJECT

public:
    static inline const QString baseCellIdentifier = QStringLiteral("BaseTagListCell");

    explicit BaseTagListViewController(QObject* parent = nullptr);
    ~BaseTagListViewController() override;

    TagListView* tagListView() const { return m_tagListView; }
    platform::TableView* tableView() const { return m_tableView; }
    BaseTagListViewModel& tagsViewModel() { return m_viewModel; }
    platform::View* tagListBackgroundView() const { return m_tagListBackgroundView; }
    // How far the table's bottom stands above the root view's bottom (the keyboard's share on the tablet).
    double tableBottomOffset() const { return m_tableBottomOffset; }

    // Set-up, called by the subclass from its viewDidLoad.
    void setupSubview();
    void setupTagListView();
    void setupTableView();
    void setSearchTextFieldPlaceholder(const std::optional<QString>& placeholder);
    void showSeparatorLine(bool show);
    void registerCell(const QString& identifier, std::function<platform::TableViewCell*()> factory);

    // Token bookkeeping. setTags reloads nothing.
    void setTags(const QStringList& tags);
    void reloadData();
    void reloadTableViewData();
    void reloadTags();
    // After setTags with the shortened list: one bubble goes with its animation, or, with one or no token
    // left, the whole list is read again.
    void removeTagFromTagListView(int index);
    void showSearchTextField();
    // Empties the stored search text without a search event.
    void clearSearchText();

    // Hooks for the subclass.
    virtual void searchTag(const QString& text);
    virtual void removeTag(int index);

    void keyboardWillChangeFrame(const QVariantMap& userInfo);

    // Token list answers.
    int tagListViewNumberOfItems(TagListView* tagListView, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView* tagListView, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView* tagListView, const platform::IndexPath& path) override;
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    void tagListViewSearch(TagListView* tagListView, const QString& text) override;

    // Table answers: by default one row per token.
    int numberOfRows(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* tableView, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<TagListView> m_tagListView;
    QPointer<platform::TableView> m_tableView;
    BaseTagListViewModel m_viewModel;
    QPointer<platform::View> m_tagListBackgroundView;
    platform::ObserverToken m_keyboardObserver;
    double m_tableBottomOffset = 0;
    bool m_laidOut = false;
};
