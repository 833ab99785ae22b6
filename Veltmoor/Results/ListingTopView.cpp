/*
 * Runs the bar above the results list and the option table that drops out from behind it. The mode
 * in m_selectType ties it together: animateTopView switches between the plain bar, the sort panel
 * and the multi-select row, and the table's rows, cells and selection callback read that mode.
 * Texts are pushed in by setters, sort rows are pulled through getTitleAtIndex and
 * getNumberOfItems, and taps leave through callbacks. A mode change does not reload the table by
 * itself, so resetTableView has to follow it with the height the new rows need.
 */
#include "Veltmoor/Results/ListingTopView.h"

#include "Veltmoor/App/DeviceManager.h"

#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Extension/StringHelpers.h"
#include "Veltmoor/Search/SortOption.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Accessibility.h"

#include <QLabel>

namespace {

const QString nibName = QStringLiteral("ListingTopView");
constexpr double rowPadding = 15;

// An option row: the title 20 points in from the leading edge, and an accessory view at the
// trailing end (the green dot or the action's icon).
class OptionCell : public platform::TableViewCell
{
public:
    explicit OptionCell()
        : platform::TableViewCell(ListingTopView::cellIdentifier)
    {
        title = new platform::Label(contentView());
    }

    // Takes ownership of the view and deletes the one before it, so a reused cell does not pile up
    // accessories. Null just clears the slot. The view already held must not be passed again, as
    // it would be deleted first.
    void setAccessory(platform::View* view)
    {
        delete accessory;
        accessory = view;
        if (view) {
            view->setParent(contentView());
            view->show();
        }
        setNeedsLayout();
    }

    platform::Label* title = nullptr;
    QPointer<platform::View> accessory;

protected:
    void layoutSubviews() override
    {
        platform::TableViewCell::layoutSubviews();
        // The accessory keeps its own size, centred in height and 20 points from the trailing
        // edge, and the title ends where it begins. In a cell of 375 by 45 an accessory of 18 by
        // 10 lands at x 337, y 17.5 and leaves the title 317 points. The lower limit of 0 covers a
        // cell too narrow for the margins.
        const QRectF bounds = contentView()->bounds();
        double right = bounds.width();
        if (accessory) {
            const QSizeF size = accessory->frame().size();
            accessory->setFrame(QRectF(bounds.width() - 20 - size.width(), (bounds.height() - size.height()) / 2,
                size.width(), size.height()));
            right = accessory->frame().left();
        }
        title->setFrame(QRectF(20, 0, std::max(0.0, right - 20), bounds.height()));
    }
};

platform::Label* makeLabel(QWidget* parent, const QString& text)
{
    auto* label = new platform::Label(text, parent);
    label->setTextColor(UIColor::gray96());
    return label;
}

platform::Button* makeButton(QWidget* parent, const QString& title)
{
    auto* button = new platform::Button(title, platform::Button::Type::custom, parent);
    button->setTitleColor(UIColor::gray96());
    return button;
}

// The layout: the option table behind a 45-point row holding the sort row, the multi-select row
// and the sort panel; the row clips, so the sort row raised by the bar's height is out of view.
class TopViewContent : public platform::View
{
public:
    explicit TopViewContent(ListingTopView* owner)
        : m_owner(owner)
    {
    }

protected:
    void layoutSubviews() override
    {
        if (!m_owner)
            return;
        m_owner->layoutContent(bounds());
    }

private:
    QPointer<ListingTopView> m_owner;
};

} // namespace

// Raw values 0 to 2 map to the modes; -1 or 3 gives nullopt instead of a cast to a value outside
// them.
std::optional<ListingTopViewSelectType> listingTopViewSelectTypeFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return ListingTopViewSelectType(rawValue);
}

// The registered function captures nothing and works on the bar passed in as owner, so one
// registration serves every bar. Without such an owner it returns an empty content view, which
// layoutSubviews then leaves alone.
void ListingTopView::registerNib()
{
    platform::NibRegistry::shared().registerNib(nibName, [](QObject* ownerObject) -> QWidget* {
        auto* owner = qobject_cast<ListingTopView*>(ownerObject);
        auto* content = new TopViewContent(owner);
        if (!owner)
            return content;
        auto* table = new platform::TableView(platform::TableView::Style::plain, content);
        auto* row = new platform::View(content);
        row->setClipsToBounds(true);

        auto* sortRow = new platform::View(row);
        auto* count = makeLabel(sortRow, QStringLiteral("0 Listings"));
        auto* caption = makeLabel(sortRow, QStringLiteral("Sorted by"));
        auto* sortButton = makeButton(sortRow, QString());
        sortButton->setTitleColor(UIColor::tradewindLight());

        // The multi-select row and the sort panel are made after the sort row and later get the
        // same width and height, so they lie over it when they are shown.
        auto* multi = new platform::View(row);
        auto* selectedCount = makeLabel(multi, QStringLiteral("0"));
        auto* selectedCaption = makeLabel(multi, QStringLiteral("Selected"));
        auto* selectAll = makeButton(multi, QStringLiteral("Select All"));
        auto* deselectAll = makeButton(multi, QStringLiteral("Select None"));
        auto* more = makeButton(multi, QString());
        if (const auto image = UIImage::named(QStringLiteral("openMultiselectOptions")))
            more->setImage(*image);
        platform::Accessibility::setName(more, QStringLiteral("More options"));

        auto* panel = new platform::View(row);
        auto* heading = makeLabel(panel, QStringLiteral("Sort listings by"));
        heading->setFont(UIFont::semiBoldFont(12));
        auto* close = makeButton(panel, QString());
        if (const auto image = UIImage::named(QStringLiteral("cross16")))
            close->setImage(*image);
        platform::Accessibility::setName(close, QStringLiteral("Close"));

        owner->tableView = table;
        owner->rowView = row;
        owner->sortContainerView = sortRow;
        owner->topLabel = count;
        owner->sortedBy = caption;
        owner->sortListingButton = sortButton;
        owner->multiSelectContainerView = multi;
        owner->numberOfSelectedLabel = selectedCount;
        owner->selectedLabel = selectedCaption;
        owner->selectAllButton = selectAll;
        owner->deselectAllButton = deselectAll;
        owner->moreActionButton = more;
        owner->sortPanelView = panel;
        owner->sortListingsByLabel = heading;
        owner->closeSortPanelButton = close;

        // Each button's target goes with the bar.
        const auto connect = [owner](platform::Button* button, void (ListingTopView::*action)(platform::Button*)) {
            button->addTarget(
                platform::ControlEvent::touchUpInside,
                [owner, button, action](platform::Control*) { (owner->*action)(button); }, owner);
        };
        connect(sortButton, &ListingTopView::sortButtonTapped);
        connect(close, &ListingTopView::closeSortPanelButtonTouched);
        connect(selectAll, &ListingTopView::selectAllButtonTouched);
        connect(deselectAll, &ListingTopView::deselectAllButtonTouched);
        connect(more, &ListingTopView::moreActionButtonTouchedAction);
        table->setDataSource(owner);
        table->setDelegate(owner);
        return content;
    });
}

ListingTopView::ListingTopView(
    const QRectF& frame, std::function<void(platform::Button*)> buttonClosure, QWidget* parent)
    : platform::View(parent)
    , sortButtonTouched(std::move(buttonClosure))
{
    // A QRectF is null when its width and height are both zero, so a default-made rectangle leaves
    // the widget's geometry as it is.
    if (!frame.isNull())
        setFrame(frame);
    setupSubview();
}

// Loading the layout has to come first, because the steps after it use the outlets. The cell type
// has to be registered before resetTableView reloads the table at the end.
void ListingTopView::setupSubview()
{
    if (!platform::NibRegistry::shared().contains(nibName))
        registerNib();
    UIViewExtension::loadNib(this, nibName);

    sortPanelView->setBackgroundColor(Qt::white);
    multiSelectContainerView->setBackgroundColor(Qt::white);
    sortContainerView->setBackgroundColor(Qt::white);
    sortPanelView->setHidden(true);
    multiSelectContainerView->setHidden(true);
    animateTopView(ListingTopViewSelectType::none);

    // A tap on the sort row outside its button works like the button, and one on the open panel
    // works like its cross, so the whole width of the bar responds.
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            handleTapGesture();
    });
    sortContainerView->addGestureRecognizer(tap);
    auto* closeTap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            handleCloseTapGesture();
    });
    sortPanelView->addGestureRecognizer(closeTap);

    UIViewExtension::showSeparatorLine(this, true);

    const QFont font = UIFont::semiBoldFont(12);
    topLabel->setFont(font);
    sortedBy->setFont(font);
    sortListingButton->setTitleFont(font);
    numberOfSelectedLabel->setFont(font);
    selectedLabel->setFont(font);
    selectAllButton->setTitleFont(font);
    deselectAllButton->setTitleFont(font);
    numberOfSelectedLabel->setTextColor(UIColor::tradewindLight());

    setResults(0, QStringLiteral("Listing"));
    setSortingText(std::nullopt);
    setNumberOfSelectedListings(0);
    closeSortPanelButton->setHidden(true);
    selectAllButton->setAccessibilityIdentifier(QStringLiteral("Select all button"));
    deselectAllButton->setAccessibilityIdentifier(QStringLiteral("Deselect all button"));

    tableView->registerCell(cellIdentifier, [] { return new OptionCell; });
    // With scrolling off, resetTableView has to be given the height of all the rows; one beyond it
    // could not be scrolled into view.
    tableView->setScrollEnabled(false);
    tableView->setSeparatorInset(platform::EdgeInsets {});
    m_setUp = true;
    resetTableView(0);
}

void ListingTopView::layoutSubviews()
{
    platform::View::layoutSubviews();
    if (tableView)
        UIViewExtension::roundCorners(tableView, platform::Corner::bottomLeft | platform::Corner::bottomRight, 24);
}

void ListingTopView::layoutContent(const QRectF& bounds)
{
    if (!tableView)
        return;
    const double width = bounds.width();
    // The table starts at the top of the bar, behind the row. The frames are computed anew from
    // the bounds, the current texts and the two members m_tableHeight and m_sortRowOffset, so this
    // can run from a layout pass and from inside an animation alike.
    tableView->setFrame(QRectF(0, 0, width, m_tableHeight));
    rowView->setFrame(QRectF(0, 0, width, defaultHeight));
    // The sort row is as high as the bar; raised by that height it leaves the row.
    sortContainerView->setFrame(QRectF(0, m_sortRowOffset, width, defaultHeight));
    multiSelectContainerView->setFrame(QRectF(0, 0, width, defaultHeight));
    sortPanelView->setFrame(QRectF(0, 0, width, defaultHeight));

    const double h = defaultHeight;
    // This label may be gone after removeListingResults, so it is tested on its own.
    if (topLabel)
        topLabel->setFrame(QRectF(rowPadding, 0, width / 2 - rowPadding, h));
    // Placed from the trailing edge inward: the button is measured first and the caption ends 4
    // points before it. At a width of 375, a title measured at 80 gives a button 84 wide that
    // starts at 276, so the caption ends at 272.
    const double buttonWidth = sortListingButton->sizeThatFits(QSizeF(width, h)).width() + 4;
    sortListingButton->setFrame(QRectF(width - rowPadding - buttonWidth, 0, buttonWidth, h));
    const double captionWidth = sortedBy->sizeThatFits(QSizeF(width, h)).width();
    sortedBy->setFrame(QRectF(sortListingButton->frame().left() - 4 - captionWidth, 0, captionWidth, h));

    // The minimum of 12 keeps the caption from moving between narrow numbers; a wider one pushes
    // it along.
    const double countWidth = std::max(12.0, numberOfSelectedLabel->sizeThatFits(QSizeF(width, h)).width());
    numberOfSelectedLabel->setFrame(QRectF(rowPadding, 0, countWidth, h));
    selectedLabel->setFrame(QRectF(rowPadding + countWidth + 4, 0, 60, h));
    moreActionButton->setFrame(QRectF(width - rowPadding - 30, (h - 30) / 2, 30, 30));
    const double deselectWidth = deselectAllButton->sizeThatFits(QSizeF(width, h)).width() + 8;
    // Each button hangs on the one to its right, so the order of placing matters: at a width of
    // 375 the more button starts at 330 and the deselect button ends at 320.
    deselectAllButton->setFrame(QRectF(moreActionButton->frame().left() - 10 - deselectWidth, 0, deselectWidth, h));
    const double selectWidth = selectAllButton->sizeThatFits(QSizeF(width, h)).width() + 8;
    selectAllButton->setFrame(QRectF(deselectAllButton->frame().left() - 6 - selectWidth, 0, selectWidth, h));

    sortListingsByLabel->setFrame(QRectF(rowPadding, 0, width - 2 * rowPadding - 30, h));
    closeSortPanelButton->setFrame(QRectF(width - rowPadding - 30, (h - 30) / 2, 30, 30));
}

// ---- Modes

void ListingTopView::animateTopView(ListingTopViewSelectType type, platform::AnimationCompletion completion)
{
    // Asking for the current mode starts no animation, but the completion still runs, at once, so
    // a caller can hang its next step on it.
    if (type == m_selectType) {
        if (completion)
            completion(true);
        return;
    }
    prepareForAnimation(type);
    if (type == ListingTopViewSelectType::sort || m_selectType == ListingTopViewSelectType::sort)
        animateSortPanelSubview(type, std::move(completion));
    else
        animateMultiSelectSubview(type, std::move(completion));
    // Updated only now, because the branch above needs the old mode to notice that the sort panel
    // is being left.
    m_selectType = type;
}

// Leaves only the new mode's view shown, which for none is neither of the two.
// animateSortPanelSubview brings the panel back when it has a fade-out to show.
void ListingTopView::prepareForAnimation(ListingTopViewSelectType type)
{
    multiSelectContainerView->setHidden(true);
    sortPanelView->setHidden(true);
    if (type == ListingTopViewSelectType::sort)
        sortPanelView->setHidden(false);
    else if (type == ListingTopViewSelectType::multiselect)
        multiSelectContainerView->setHidden(false);
}

void ListingTopView::animateSortPanelSubview(ListingTopViewSelectType type, platform::AnimationCompletion completion)
{
    const bool entering = type == ListingTopViewSelectType::sort;
    // Both views must be unhidden for the cross-fade, also on the way out, where
    // prepareForAnimation has just hidden the panel. From here on their alpha values decide which
    // one is seen.
    sortPanelView->setHidden(false);
    sortContainerView->setHidden(false);
    QPointer<platform::View> panel = sortPanelView.data();
    QPointer<platform::View> sortRow = sortContainerView.data();
    platform::animate(
        UIViewExtension::panelRevealAnimationSpeed,
        [panel, sortRow, entering] {
            if (panel)
                panel->setAlpha(entering ? 1 : 0);
            if (sortRow)
                sortRow->setAlpha(entering ? 0 : 1);
        },
        std::move(completion));
}

void ListingTopView::animateMultiSelectSubview(ListingTopViewSelectType type, platform::AnimationCompletion completion)
{
    // For multiselect the sort row is raised by the bar's height: with a bar 45 high it spans y
    // -45 to 0 and is clipped away. The offset is stored, so later layout passes keep the row
    // where the animation left it.
    m_sortRowOffset = type == ListingTopViewSelectType::none ? 0 : -UIViewExtension::height(this);
    QPointer<ListingTopView> self(this);
    platform::animate(
        UIViewExtension::panelRevealAnimationSpeed,
        [self] {
            if (!self)
                return;
            // Laying out inside the block is what animates the move: the frames change here, not
            // when the offset was set.
            if (auto* content = self->findChild<TopViewContent*>(QString(), Qt::FindDirectChildrenOnly))
                self->layoutContent(content->bounds());
        },
        std::move(completion));
}

// ---- Taps

void ListingTopView::dropdownShown(bool shown, std::function<void()> close)
{
    if (!shown) {
        platform::HardwareKeys::menuClosed(this);
        return;
    }
    // The mode at opening decides which button the menu belongs to, so animateTopView has to run
    // before this. The value is captured, so the later lookup does not depend on a mode changed in
    // between.
    const bool sort = m_selectType == ListingTopViewSelectType::sort;
    QPointer<ListingTopView> self(this);
    platform::HardwareKeys::menuOpened(this, sort ? sortListingButton.data() : moreActionButton.data(), std::move(close),
        [self, sort]() -> QWidget* {
            if (!self || !self->tableView)
                return nullptr;
            // Looks for the sort option flagged as current; with the third of four flagged, chosen
            // becomes 2. It stays at the first row when none is flagged, when a callback is
            // missing, or for the multi-select menu, where the loop has 0 rows to visit.
            int chosen = 0;
            for (int row = 0, rows = sort && self->getTitleAtIndex && self->getNumberOfItems ? self->getNumberOfItems() : 0;
                 row < rows; ++row) {
                if (const auto current = self->getTitleAtIndex(row).second; current && *current) {
                    chosen = row;
                    break;
                }
            }
            return self->tableView->cellForRow(platform::IndexPath(0, chosen));
        });
}

void ListingTopView::sortButtonTapped(platform::Button* sender)
{
    showSortButtonTouched(sender);
}

void ListingTopView::handleTapGesture()
{
    showSortButtonTouched(sortListingButton);
}

// Shared by the button and the tap on the sort row. The callback runs first; the close button is
// tested only after it and then faded in from alpha 0.
void ListingTopView::showSortButtonTouched(platform::Button* sender)
{
    if (sortButtonTouched)
        sortButtonTouched(sender);
    if (!closeSortPanelButton)
        return;
    closeSortPanelButton->setAlpha(0);
    QPointer<platform::Button> close = closeSortPanelButton.data();
    UIViewExtension::animateTransitionCrossDissolve(closeSortPanelButton, [close] {
        if (close)
            close->setAlpha(1);
    });
}

void ListingTopView::closeSortPanelButtonTouched(platform::Button* sender)
{
    if (closeSortButtonTouched)
        closeSortButtonTouched(sender);
}

// The callback gets a null sender from here but the button when the cross is tapped, so it has to
// accept both.
void ListingTopView::handleCloseTapGesture()
{
    if (closeSortButtonTouched)
        closeSortButtonTouched(nullptr);
}

void ListingTopView::moreActionButtonTouchedAction(platform::Button* sender)
{
    if (moreActionButtonTouched)
        moreActionButtonTouched(sender);
}

void ListingTopView::selectAllButtonTouched(platform::Button* sender)
{
    if (multiSelectButtonTouched)
        multiSelectButtonTouched(sender, State(State::selected));
}

void ListingTopView::deselectAllButtonTouched(platform::Button* sender)
{
    if (multiSelectButtonTouched)
        multiSelectButtonTouched(sender, State(State::deselected));
}

// ---- Texts

void ListingTopView::setResults(int count, const QString& unit)
{
    if (!topLabel)
        return;
    // The text for zero also serves a negative count and a number that cannot be formatted. For a
    // count such as 1200 the formatted number and the unit are joined first, and pluralize gets
    // the whole phrase together with the count.
    QString text = QStringLiteral("0 ") + StringExtension::pluralize(unit, 0);
    if (count > 0) {
        if (const std::optional<QString> number = SimpleDecimalFormatter().string(double(count)))
            text = StringExtension::pluralize(*number + u' ' + unit, count);
    }
    topLabel->setText(text);
    topLabel->setAccessibilityIdentifier(QStringLiteral("Listing Results: ") + QString::number(count));
}

// Without a text the caption and the button are both hidden and the button keeps its old title. A
// new layout is requested because layoutContent measures the title to place the two.
void ListingTopView::setSortingText(const std::optional<QString>& text)
{
    sortListingButton->setAccessibilityIdentifier(
        QStringLiteral("Sort Button: ") + text.value_or(QStringLiteral("N/A")));
    sortedBy->setHidden(!text);
    sortListingButton->setHidden(!text);
    if (text)
        // Worded as the sort panel words its rows, so that "Sorted by" names the row the user chose.
        sortListingButton->setTitle(StringExtension::capitalizingFirstLetter(*text));
    if (auto* content = findChild<TopViewContent*>(QString(), Qt::FindDirectChildrenOnly))
        content->setNeedsLayout();
}

void ListingTopView::setNumberOfSelectedListings(int count)
{
    numberOfSelectedLabel->setText(QString::number(count));
    numberOfSelectedLabel->setAccessibilityIdentifier(
        QStringLiteral("Number of selected listings: ") + QString::number(count));
    if (auto* content = findChild<TopViewContent*>(QString(), Qt::FindDirectChildrenOnly))
        content->setNeedsLayout();
}

// Deletes the label rather than hiding it; setResults then returns early and layoutContent skips
// it.
void ListingTopView::removeListingResults()
{
    delete topLabel.data();
}

// ---- Option table

void ListingTopView::resetTableView(double height)
{
    // The height passed in is that of the rows alone. The table also reaches behind the bar, where
    // viewForHeader puts an empty header of the same height, so 135 points of rows in a 45-point
    // bar make a table of 180, and 0 leaves only the part behind the bar.
    m_tableHeight = height + defaultHeight;
    if (auto* content = findChild<TopViewContent*>(QString(), Qt::FindDirectChildrenOnly))
        layoutContent(content->bounds());
    layoutIfNeeded();
    tableView->reloadData();
}

QList<ListingBulkAction> ListingTopView::allActions() const
{
    // Role and device decide which actions exist, so a row number means nothing by itself: for a
    // broker row 1 is the report on a phone and tagging elsewhere, and for other roles it does not
    // exist. Use action(index) to translate a row.
    if (UserManager::sharedManager().currentUserRole() != Role::Broker)
        return { ListingBulkAction::tagSelectedListings };
    // The report wizard opens on the phone only.
    if (!DeviceManager::sharedInstance().iPhone())
        return { ListingBulkAction::contactListingAgents, ListingBulkAction::tagSelectedListings };
    return { ListingBulkAction::contactListingAgents, ListingBulkAction::createReport,
        ListingBulkAction::tagSelectedListings };
}

std::optional<ListingBulkAction> ListingTopView::action(int index) const
{
    const QList<ListingBulkAction> actions = allActions();
    if (index < 0 || index >= actions.size())
        return std::nullopt;
    return actions.at(index);
}

namespace {

// Each bulk action's row: its title and its icon, in the order of ListingBulkAction.
struct BulkActionLook
{
    const char* title;
    const char* image;
};
// Indexed by the enum's numeric value, so a new action needs its entry at the matching position. A
// wrong order would show another action's title and icon, and a missing entry would be read past
// the end.
constexpr BulkActionLook kBulkActionLooks[] = {
    { "Contact Listing Agents", "mail2" },
    { "Create Report", "file5" },
    { "Tag Selected Listings", "tag" },
};

// The member pointer picks the column, so titles and icons come from the same loop and both keep
// the order of the actions passed in.
QStringList bulkActionTexts(const QList<ListingBulkAction>& actions, const char* BulkActionLook::*text)
{
    QStringList texts;
    for (const ListingBulkAction action : actions)
        texts.append(QString::fromLatin1(kBulkActionLooks[int(action)].*text));
    return texts;
}

} // namespace

QString ListingTopView::title(ListingBulkAction action)
{
    return QString::fromLatin1(kBulkActionLooks[int(action)].title);
}

QString ListingTopView::imageName(ListingBulkAction action)
{
    return QString::fromLatin1(kBulkActionLooks[int(action)].image);
}

QStringList ListingTopView::allOptions() const
{
    return bulkActionTexts(allActions(), &BulkActionLook::title);
}

QStringList ListingTopView::allOptionImageNames() const
{
    return bulkActionTexts(allActions(), &BulkActionLook::image);
}

// QStringList::value gives an empty string for an index out of range, so no test is needed here.
QString ListingTopView::option(int index) const
{
    return allOptions().value(index);
}

std::optional<QImage> ListingTopView::optionImage(int index) const
{
    const QStringList names = allOptionImageNames();
    if (index < 0 || index >= names.size())
        return std::nullopt;
    return UIImage::named(names.at(index));
}

int ListingTopView::numberOfRows(platform::TableView*, int)
{
    switch (m_selectType) {
    case ListingTopViewSelectType::none:
        return 0;
    case ListingTopViewSelectType::sort:
        return getNumberOfItems ? getNumberOfItems() : 0;
    case ListingTopViewSelectType::multiselect:
        return int(allOptions().size());
    }
    return 0;
}

platform::TableViewCell* ListingTopView::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    if (m_selectType == ListingTopViewSelectType::none)
        return new platform::TableViewCell;
    auto* cell = dynamic_cast<OptionCell*>(table->dequeueReusableCell(cellIdentifier, path));
    if (!cell)
        return new platform::TableViewCell;
    // A reused cell still carries the look of its last row, perhaps from the other mode, so
    // accessory, colours, text and identifier are reset before the early returns below.
    cell->setAccessory(nullptr);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    cell->setSeparatorInset(platform::EdgeInsets {});
    cell->setSeparatorColor(UIColor::paleGrey());
    cell->title->setTextColor(UIColor::gray96());
    cell->title->setFont(UIFont::semiBoldFont(13));
    cell->title->setText(QString());
    cell->title->setAccessibilityIdentifier(QString());

    if (m_selectType == ListingTopViewSelectType::sort) {
        if (!getTitleAtIndex)
            return cell;
        const auto [title, isCurrent] = getTitleAtIndex(path.row);
        // A title that is not a string, or a missing flag, marks a row without an option, as
        // sortOptionRow returns it for a row out of range. The cell then stays blank.
        if (title.typeId() != QMetaType::QString || !isCurrent)
            return cell;
        const QString text = title.toString();
        cell->title->setText(text);
        if (*isCurrent) {
            cell->title->setTextColor(UIColor::tradewindLight());
            platform::View* dot = greentDotView();
            dot->setAccessibilityLabel(QStringLiteral("cell: green dot"));
            cell->setAccessory(dot);
        }
        cell->title->setAccessibilityIdentifier(QStringLiteral("cell: ")
            + (*isCurrent ? QStringLiteral("selected ") : QStringLiteral("deselected ")) + text);
        return cell;
    }

    const QString title = option(path.row);
    cell->title->setText(title);
    // The icon has no parent until setAccessory puts it into the cell. If the image is not found,
    // the view still takes its 24 by 24 points, so the title keeps its width.
    auto* icon = new platform::ImageView;
    icon->setFrame(QRectF(0, 0, 24, 24));
    if (const std::optional<QImage> image = optionImage(path.row))
        icon->setImage(*image);
    ImageViewExtension::tint(icon, UIColor::tradewindLight());
    icon->setAccessibilityIdentifier(allOptionImageNames().value(path.row));
    cell->setAccessory(icon);
    cell->title->setAccessibilityIdentifier(QStringLiteral("cell: ") + title);
    return cell;
}

platform::View* ListingTopView::viewForHeader(platform::TableView*, int)
{
    auto* header = new platform::View;
    header->setBackgroundColor(Qt::white);
    header->setFrame(QRectF(0, 0, width(), defaultHeight));
    return header;
}

void ListingTopView::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // The highlight is taken back at once, as the chosen sort option is marked by its dot instead.
    // The callback gets the mode along with the row, because the same row number stands for
    // different things in each mode.
    table->deselectRow(path, true);
    if (selectOption)
        selectOption(m_selectType, path.row);
}

// The container is 18 wide but the dot fills only its first 10 points, so with the cell's margin
// of 20 the dot ends 28 points from the trailing edge.
platform::View* ListingTopView::greentDotView()
{
    auto* container = new platform::View;
    container->setFrame(QRectF(0, 0, 18, 10));
    container->setBackgroundColor(Qt::transparent);
    auto* circle = new platform::View(container);
    circle->setFrame(QRectF(0, 0, 10, 10));
    circle->setBackgroundColor(UIColor::tradewindLight());
    UIViewExtension::makeCircular(circle);
    return container;
}

// Turns an option into the kind of pair cellForRow reads. An option without a sort gives an empty
// string, not an invalid variant, so its row still counts as present and keeps its selected mark.
std::pair<QVariant, std::optional<bool>> ListingTopView::sortOptionRow(
    const QList<std::shared_ptr<SortOption>>& options, int row)
{
    if (row < 0 || row >= options.size())
        return { QVariant(), std::nullopt };
    const std::shared_ptr<SortOption>& option = options.at(row);
    const QString title = option->sort ? StringExtension::capitalizingFirstLetter(option->sort->name()) : QString();
    return { QVariant(title), option->selected };
}
