#pragma once

#include "VeltmoorUtils/Enums/State.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class SortOption;

namespace platform {
class AnchorConstraint;
class Button;
class Label;
class TableViewCell;
} // namespace platform

// The bar's mode: the plain row, the sort panel with its options, or the multi-select row with
// the bulk actions.
enum class ListingTopViewSelectType { none = 0, sort = 1, multiselect = 2 };
std::optional<ListingTopViewSelectType> listingTopViewSelectTypeFromRawValue(int rawValue);

// A bulk action of the multi-select row's panel: what a row does, whatever its text (its title and icon
// are listed in this order in ListingTopView.cpp).
enum class ListingBulkAction { contactListingAgents, createReport, tagSelectedListings };

// The bar over a list of listings: the result count and the sort as a button in its collapsed row,
// a sort panel, and a multi-select row with select all, select none and a button for the bulk
// actions. Under the row hangs one option table that lists the sort options or the bulk actions.
// The bar keeps no listing data: its owner answers the callbacks, switches the mode and sets the
// bar's height.
class ListingTopView : public platform::View, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT

public:
    static constexpr double defaultHeight = 45;
    static constexpr double optionCellHeight = 54;
    static inline const QString cellIdentifier = QStringLiteral("ListingTopViewCell");

    explicit ListingTopView(
        const QRectF& frame = {}, std::function<void(platform::Button*)> buttonClosure = {}, QWidget* parent = nullptr);
    // The layout "ListingTopView" with the bar as its owner.
    static void registerNib();

    // Outlets, filled by the layout.
    QPointer<platform::Label> topLabel;
    QPointer<platform::Label> sortedBy;
    QPointer<platform::Button> sortListingButton;
    QPointer<platform::View> sortContainerView;
    QPointer<platform::Label> sortListingsByLabel;
    QPointer<platform::Button> closeSortPanelButton;
    QPointer<platform::View> sortPanelView;
    QPointer<platform::Label> numberOfSelectedLabel;
    QPointer<platform::Label> selectedLabel;
    QPointer<platform::Button> selectAllButton;
    QPointer<platform::Button> deselectAllButton;
    QPointer<platform::Button> moreActionButton;
    QPointer<platform::View> multiSelectContainerView;
    QPointer<platform::TableView> tableView;
    // The row that holds the three row views (layout only).
    QPointer<platform::View> rowView;

    // The sort option at the row: its title (a text, or anything else for a blank row) and whether it
    // is the sort in force.
    std::function<std::pair<QVariant, std::optional<bool>>(int row)> getTitleAtIndex;
    std::function<int()> getNumberOfItems;
    // Select all (State::selected) or select none (State::deselected).
    std::function<void(platform::Button*, std::optional<State> value)> multiSelectButtonTouched;
    std::function<void(platform::Button*)> sortButtonTouched;
    // With the close button, or with none for a tap on the panel's background.
    std::function<void(platform::Button*)> closeSortButtonTouched;
    std::function<void(platform::Button*)> moreActionButtonTouched;
    // The bar's mode when the row was chosen, and the row.
    std::function<void(ListingTopViewSelectType mode, int row)> selectOption;

    ListingTopViewSelectType selectType() const { return m_selectType; }

    // Switches the mode; the new mode holds as soon as this returns, the completion runs when the
    // animation ends (at once with true when the mode does not change).
    void animateTopView(ListingTopViewSelectType type, platform::AnimationCompletion completion = {});
    void setResults(int count, const QString& unit = QStringLiteral("Listing"));
    void setSortingText(const std::optional<QString>& text);
    void setNumberOfSelectedListings(int count);
    // The option table takes `height` of rows under its 45-point header.
    void resetTableView(double height);
    // Its dropdown (the sort's choices, or the chosen listings' options) comes out or goes: the keys take it as a
    // menu, which Escape closes by `close`, the focus on its chosen row as it comes and back on its button as it goes.
    void dropdownShown(bool shown, std::function<void()> close = {});
    // Takes the count label out of the bar for good.
    void removeListingResults();
    // A sort panel row of `options`: the sort's name with each word capitalised (empty without a sort)
    // and whether it is the one chosen; nothing for a row beyond the options.
    static std::pair<QVariant, std::optional<bool>> sortOptionRow(
        const QList<std::shared_ptr<SortOption>>& options, int row);
    // Wires the sort list and the panels' buttons to the screen that carries the bar: the rows come from
    // its sortOptions(), the sort panel's close button folds that panel, and the more-actions button opens
    // or folds the more-actions panel as `expanded` gives it for the screen as it stands.
    template<typename Screen> void wireSortPanel(QPointer<Screen> self, std::function<bool(const Screen&)> expanded)
    {
        getTitleAtIndex = [self](int row) -> std::pair<QVariant, std::optional<bool>> {
            if (!self)
                return { QVariant(), std::nullopt };
            return sortOptionRow(self->sortOptions(), row);
        };
        closeSortButtonTouched = [self](platform::Button*) {
            if (self)
                self->showSortPanel(false);
        };
        moreActionButtonTouched = [self, expanded](platform::Button*) {
            if (self)
                self->showMoreOptionDropdown(expanded(*self));
        };
    }
    // The bulk actions the panel lists for the user's role and device, in their order.
    QList<ListingBulkAction> allActions() const;
    // The action of a panel row; none for a row beyond them.
    std::optional<ListingBulkAction> action(int index) const;
    static QString title(ListingBulkAction action);
    // Runs the screen's own step for the panel row's action; nothing for a row beyond them.
    template<typename Screen> void performAction(int index, Screen& screen) const
    {
        const std::optional<ListingBulkAction> chosen = action(index);
        if (!chosen)
            return;
        switch (*chosen) {
        case ListingBulkAction::contactListingAgents:
            screen.presentContactListingAgentsVC();
            break;
        case ListingBulkAction::createReport:
            screen.presentReportWizardVC();
            break;
        case ListingBulkAction::tagSelectedListings:
            screen.presentTagSelectedListingsVC();
            break;
        }
    }
    static QString imageName(ListingBulkAction action);
    QStringList allOptions() const;
    QStringList allOptionImageNames() const;
    QString option(int index) const;
    std::optional<QImage> optionImage(int index) const;
    // The height the option table was last given, header included.
    double tableHeight() const { return m_tableHeight; }

    // Actions.
    void sortButtonTapped(platform::Button* sender);
    void closeSortPanelButtonTouched(platform::Button* sender);
    void selectAllButtonTouched(platform::Button* sender);
    void deselectAllButtonTouched(platform::Button* sender);
    void moreActionButtonTouchedAction(platform::Button* sender);
    void handleTapGesture();
    void handleCloseTapGesture();

    // The option table.
    int numberOfSections(platform::TableView*) override { return 1; }
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return optionCellHeight; }
    platform::View* viewForHeader(platform::TableView*, int section) override;
    qreal heightForHeader(platform::TableView*, int) override { return defaultHeight; }
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;

    // The green dot beside the sort in force: 18 x 10 with a 10-point circle at its left end.
    static platform::View* greentDotView();
    // Places the row views and the option table in the layout's bounds.
    void layoutContent(const QRectF& bounds);

protected:
    void layoutSubviews() override;

private:
    void setupSubview();
    void prepareForAnimation(ListingTopViewSelectType type);
    void animateSortPanelSubview(ListingTopViewSelectType type, platform::AnimationCompletion completion);
    void animateMultiSelectSubview(ListingTopViewSelectType type, platform::AnimationCompletion completion);
    void showSortButtonTouched(platform::Button* sender);

    ListingTopViewSelectType m_selectType = ListingTopViewSelectType::none;
    double m_tableHeight = defaultHeight;
    // How far the sort row is raised (0, or minus the bar's height in multi-select).
    double m_sortRowOffset = 0;
    bool m_setUp = false;
};
