/*
 * Runs a screen made of a strip of chosen tags, a bar area under it, a list and an overlay, with
 * defaults that subclasses replace. Views are built on first read through their accessors, and the
 * closures they store call back into this controller. The strip pulls its items from selectedTags
 * with an icon put in front, so a change to that list shows only after a strip reload. The sort
 * and more-actions panels both open and close through showTopViewDropdown(), which resizes the top
 * bar and fades the overlay. The top bar and the bar button are positioned by hand, so each layout
 * change has to end in placeDropdownBar() or viewDidLayoutSubviews().
 */
#include "Veltmoor/Tags/BaseTagsViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/Responder.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/Search/SortOption.h"
#include "Veltmoor/Views/CustomHeader.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Constants.h"
#include "VeltmoorUtils/DebugLog.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace {

// Text of strip item 0, which tagViewModes() marks as an image. It is not a tag, so every tag sits
// one place further along in the strip than in selectedTags.
const QString tagIconName = QStringLiteral("tag16");

} // namespace

BaseTagsViewController::BaseTagsViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

BaseTagsViewController::~BaseTagsViewController() = default;

// ---- State

void BaseTagsViewController::setTextFieldPlaceholder(const QString& placeholder)
{
    m_textFieldPlaceholder = placeholder;
    // The placeholder is stored first, so the getter returns the new text even when there is no
    // container view to pass it to.
    TagSearchView* search = tagSearchView();
    if (search->tagContainerView)
        search->tagContainerView->setTextFieldPlaceholder(placeholder);
    search->clearSearchText();
}

void BaseTagsViewController::setCurrentSort(EntitySortingKey sort)
{
    // Only the stored key and the bar's text are set here; the list is neither sorted nor
    // reloaded.
    m_currentSort = sort;
    dropdownBarView()->setSortingText(EntitySorting::name(sort));
}

QList<std::shared_ptr<SortOption>> BaseTagsViewController::sortOptions() const
{
    // Builds new options on each call, in the order of EntitySorting::defaults(). sortOption()
    // indexes the same list, so panel row n and option n stand for the same key.
    QList<std::shared_ptr<SortOption>> options;
    for (EntitySortingKey key : EntitySorting::defaults())
        options.append(std::make_shared<SortOption>(SelectableSort(key), key == m_currentSort));
    return options;
}

QStringList BaseTagsViewController::tagNames() const
{
    // tagNames(), tagViewModes() and tagColors() must keep the same length and order, because the
    // strip looks up one item in all three by the same index. With two chosen tags each returns
    // three entries: the icon at 0, then selectedTags[0] and selectedTags[1].
    QStringList names { tagIconName };
    for (const Tag& tag : selectedTags)
        names.append(tag.originalName);
    return names;
}

QList<TagViewMode> BaseTagsViewController::tagViewModes() const
{
    QList<TagViewMode> modes { TagViewMode::image };
    for (const Tag& tag : selectedTags)
        modes.append(tag.tagViewMode());
    return modes;
}

QList<QColor> BaseTagsViewController::tagColors() const
{
    // A transparent entry stands in for the icon's colour; without it each tag would take the
    // colour of the one after it.
    QList<QColor> colors { QColor(Qt::transparent) };
    for (const Tag& tag : selectedTags)
        colors.append(tag.color());
    return colors;
}

// ---- The views, built on first read

TagSearchView* BaseTagsViewController::tagSearchView()
{
    // The member is a QPointer: it does not own the view and turns null when the view is
    // destroyed, after which the next read builds another.
    if (m_tagSearchView)
        return m_tagSearchView;
    // Reading the view loads it, and loading builds the search view: build only once.
    platform::View* root = view();
    if (m_tagSearchView)
        return m_tagSearchView;
    auto* search = new TagSearchView(root->bounds(), root);
    // Stored before the wiring below, so a delegate call that reads tagSearchView() during it gets
    // this view instead of building a second one.
    m_tagSearchView = search;
    search->setTagContainerViewDelegate(this, this);
    search->setTableViewDelegate(this, this);
    search->setFrame(root->bounds());

    // Dragging the list puts the keyboard away; the row pans and the list's scrolling go together.
    auto* pan = new platform::PanGestureRecognizer;
    pan->setRecognizesSimultaneously(true);
    // The views' closures hold the controller weakly and test it before use, so an event that
    // arrives after the controller is gone does nothing. The other closures in this class follow
    // the same pattern.
    QPointer<BaseTagsViewController> self(this);
    pan->addTarget([self, pan](platform::GestureRecognizer&) {
        if (self)
            self->handleTableViewPanGesture(pan);
    });
    search->tableView->addGestureRecognizer(pan);

    search->applyButtonClosure = [self](platform::Button* button) {
        if (self && button)
            self->applyButtonTouched(button);
    };
    return search;
}

platform::Button* BaseTagsViewController::barViewButton()
{
    if (m_barViewButton)
        return m_barViewButton;
    // Reading the search view first makes sure that the bar, which is the button's parent, exists.
    TagSearchView* search = tagSearchView();
    auto* button = new platform::Button(platform::Button::Type::system, search->barView);
    button->setObjectName(QStringLiteral("barViewButton"));
    button->setTitleFont(UIFont::semiBoldFont(13));
    button->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::left);
    button->setTintColor(UIColor::tradewindLight());
    button->setTitleColor(UIColor::tradewindLight());
    QPointer<BaseTagsViewController> self(this);
    button->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control* sender) {
        if (self)
            self->barViewButtonTouched(qobject_cast<platform::Button*>(sender));
    });
    // Must be set before place() runs, since place() reaches the button through the member and
    // returns without setting a frame while that is null.
    m_barViewButton = button;
    // 20 points in from both sides, as high as the bar.
    auto place = [self] {
        if (!self || !self->m_barViewButton || !self->m_tagSearchView)
            return;
        const QRectF bar = self->m_tagSearchView->barView->bounds();
        // A bar 320 wide gives a button 280 wide. A bar narrower than 40, as before the first
        // layout, gives 0 rather than a negative width.
        self->m_barViewButton->setFrame(QRectF(20, 0, std::max(0.0, bar.width() - 40), bar.height()));
    };
    place();
    return button;
}

ListingTopView* BaseTagsViewController::dropdownBarView()
{
    if (m_dropdownBarView)
        return m_dropdownBarView;
    TagSearchView* search = tagSearchView();
    QPointer<BaseTagsViewController> self(this);
    // The tap passes on m_expandTopView, which holds what the next tap should ask for: true while
    // the panel is closed, false once it has opened.
    auto* bar = new ListingTopView(search->barView->frame(), [self](platform::Button*) {
        if (self)
            self->showSortPanel(self->m_expandTopView);
    });
    bar->setParent(search);
    bar->setObjectName(QStringLiteral("dropdownBarView"));
    search->bringSubviewToFront(bar);
    if (bar->sortListingsByLabel)
        bar->sortListingsByLabel->setText(QStringLiteral("Sort items by"));
    bar->setBackgroundColor(Qt::transparent);
    bar->setClipsToBounds(true);

    // An empty value is ignored altogether. A state that is neither selected nor deselected still
    // closes the dropdown and reloads the list but leaves the selection alone.
    bar->multiSelectButtonTouched = [self](platform::Button*, std::optional<State> value) {
        if (!self || !value)
            return;
        self->showMoreOptionDropdown(false);
        if (*value == State::selected)
            self->selectAllItems(true);
        else if (*value == State::deselected)
            self->selectAllItems(false);
        self->reloadTableViewData();
    };
    // Counts the same list that sortOption() indexes, so each row of the sort panel has a key.
    bar->getNumberOfItems = [] { return int(EntitySorting::defaults().size()); };
    bar->wireSortPanel<BaseTagsViewController>(self, [](const BaseTagsViewController& screen) { return screen.expandTopView(); });
    bar->selectOption = [self](ListingTopViewSelectType mode, int row) {
        if (!self)
            return;
        // Closing comes first and may reset the bar's select type to none. The mode is a separate
        // argument, so the choice of branch below is not affected.
        self->showDropdown(false);
        if (mode == ListingTopViewSelectType::sort)
            self->sortOptionChanged(row);
        else if (mode == ListingTopViewSelectType::multiselect)
            self->presentSelectedDropdownVC(row);
    };
    // Stored before placing, because placeDropdownBar() works on the member and returns early
    // while it is null.
    m_dropdownBarView = bar;
    placeDropdownBar();
    return bar;
}

platform::TableView* BaseTagsViewController::tableView()
{
    return tagSearchView()->tableView;
}

void BaseTagsViewController::placeDropdownBar()
{
    // Tests the members instead of calling the accessors, so a layout pass never builds a view as
    // a side effect.
    if (!m_dropdownBarView || !m_tagSearchView)
        return;
    // The bar starts where the tag container ends. With a container height of 60 and a bar height
    // of 45 it covers 60 to 105; an open panel makes it longer downwards over the list. Called
    // inside an animation block, this moves the bar as part of that animation.
    m_dropdownBarView->setFrame(QRectF(
        0, m_tagSearchView->tagContainerHeight(), m_tagSearchView->bounds().width(), m_dropdownBarHeight));
}

// ---- Loading and appearing

void BaseTagsViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    setupSubview();
    setupDropdownBarView();
}

void BaseTagsViewController::setupSubview()
{
    // A tap on the overlay goes to handleTapGesture(), which by default closes whichever panel the
    // bar's select type points to.
    auto* tap = new platform::TapGestureRecognizer;
    QPointer<BaseTagsViewController> self(this);
    tap->addTarget([self, tap](platform::GestureRecognizer&) {
        if (self)
            self->handleTapGesture(tap);
    });
    TagSearchView* search = tagSearchView();
    search->transparentOverlayView->addGestureRecognizer(tap);
    if (search->tableView)
        search->tableView->setSeparatorsVisible(false);
}

void BaseTagsViewController::setupDropdownBarView()
{
    ListingTopView* bar = dropdownBarView();
    bar->setResults(0, QStringLiteral("Item"));
    // The initial sort never goes through setCurrentSort(), so its name has to be put on the bar
    // here.
    bar->setSortingText(EntitySorting::name(m_currentSort));
}

void BaseTagsViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    TagSearchView* search = tagSearchView();
    if (!search->tagContainerView)
        return;
    // For example, a view height of 100, a headerViewMaxY of 20 and an inset of 8 give a container
    // height of 88.
    const double height
        = search->tagContainerView->viewHeight() - TagListView::headerViewMaxY + TagListView::topAndBottomInset;
    search->setTagContainerHeight(height);
    setContentInset(height);
    search->layoutIfNeeded();
    // Comes last because the bar's top edge is the container height set above.
    placeDropdownBar();
}

void BaseTagsViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    // Layout can run before the search view has been built; it is then left for a later pass.
    if (!m_tagSearchView)
        return;
    // Below the navigation bar, which lies over the top of the screen's view.
    m_tagSearchView->setFrame(view()->bounds().adjusted(0, safeAreaInset().top, 0, 0));
    m_tagSearchView->layoutIfNeeded();
    // The button's frame is computed from the bar's bounds, so it has to follow layoutIfNeeded();
    // taken earlier, the bounds could still be the old ones.
    if (m_barViewButton) {
        const QRectF bar = m_tagSearchView->barView->bounds();
        m_barViewButton->setFrame(QRectF(20, 0, std::max(0.0, bar.width() - 40), bar.height()));
    }
    placeDropdownBar();
}

void BaseTagsViewController::setContentInset(double height)
{
    // This inset belongs to the tag container. The list's own inset is set by
    // setTableViewBottomInset().
    tagSearchView()->setTagContainerContentInset(height);
}

void BaseTagsViewController::reloadTableViewData()
{
    if (platform::TableView* table = tableView())
        table->reloadData();
}

void BaseTagsViewController::reloadAllTagData()
{
    // The strip takes its animated path here, in contrast to addOrRemove(), which reloads it
    // without animation.
    reloadTagContainerData(true);
    reloadTableViewData();
}

// ---- The top bar's panels

void BaseTagsViewController::showSortPanel(bool expand, platform::AnimationCompletion completion)
{
    // The select type is set before the resize. The height is one cell per sort option, so four
    // options make four times optionCellHeight; when closing, it only feeds the bar's inner table,
    // as the bar itself returns to its default height.
    dropdownBarView()->animateTopView(expand ? ListingTopViewSelectType::sort : ListingTopViewSelectType::none);
    const double height = ListingTopView::optionCellHeight * double(sortOptions().size());
    showTopViewDropdown(expand, height, std::move(completion));
}

void BaseTagsViewController::showMoreOptionDropdown(bool expand, platform::AnimationCompletion completion)
{
    // Unlike showSortPanel(), this leaves the bar's select type alone, so a bar in multiselect
    // mode stays in it after its dropdown closes and the selection can still be acted on.
    const double height = ListingTopView::optionCellHeight * double(dropdownBarView()->allOptions().size());
    showTopViewDropdown(expand, height, std::move(completion));
}

void BaseTagsViewController::showDropdown(bool expand, platform::AnimationCompletion completion)
{
    // The bar's current mode decides which panel is meant. Any mode other than multiselect, none
    // included, goes to the sort panel.
    if (dropdownBarView()->selectType() == ListingTopViewSelectType::multiselect)
        showMoreOptionDropdown(expand, std::move(completion));
    else
        showSortPanel(expand, std::move(completion));
}

void BaseTagsViewController::presentSelectedDropdownVC(int index)
{
    // The rows differ by role (a client has only the tagging row): the row's action says what it does,
    // never its position.
    if (!dropdownBarView()->action(index)) {
        DebugLog::line(QStringLiteral("BaseTagsViewController: no more-actions row %1").arg(index));
        return;
    }
    dropdownBarView()->performAction(index, *this);
}

void BaseTagsViewController::showTopViewDropdown(bool show, double height, platform::AnimationCompletion completion)
{
    ListingTopView* bar = dropdownBarView();
    // The button shows a cross while a panel is open. If the image cannot be found the button
    // keeps its present one and the rest still runs.
    if (const std::optional<QImage> image
        = UIImage::named(show ? QStringLiteral("cross16") : QStringLiteral("openMultiselectOptions")))
        updateMoreOptionButton(*image);
    bar->resetTableView(height);
    if (!show && bar->selectType() == ListingTopViewSelectType::sort)
        bar->animateTopView(ListingTopViewSelectType::none);
    // Set before the animation, whose block only calls placeDropdownBar() and reads this value.
    // With a panel of 160 and a default height of 45, opening gives 205 and closing gives 45.
    m_dropdownBarHeight = show ? height + ListingTopView::defaultHeight : ListingTopView::defaultHeight;
    showTransparentOverlayView(show);
    // The overlay was just brought to the front, so the bar is raised above it again; otherwise
    // the overlay would cover the open panel.
    tagSearchView()->bringSubviewToFront(bar);

    QPointer<BaseTagsViewController> self(this);
    // Each call takes a new number. If an opening takes 1 and a closing takes 2 before it ends,
    // the completion of 1 finds 2 stored and leaves m_expandTopView alone. The caller's completion
    // runs for both.
    const quint64 serial = ++m_dropdownSerial;
    UIViewExtension::animateusingSpringWithDamping(
        show, 0.7,
        [self] {
            if (self)
                self->placeDropdownBar();
        },
        [self, show, serial, completion](bool finished) {
            // An animation overtaken by a newer one leaves the toggle to it.
            if (self && serial == self->m_dropdownSerial)
                self->m_expandTopView = !show;
            if (completion)
                completion(finished);
        });
}

void BaseTagsViewController::showTransparentOverlayView(bool show)
{
    TagSearchView* search = tagSearchView();
    QPointer<platform::View> overlay = search->transparentOverlayView.data();
    QPointer<platform::Button> apply = search->applyButton.data();
    // Without an overlay the whole step is skipped, the apply button's fade included.
    if (!overlay)
        return;
    // Made visible for both directions, since a hidden overlay could not be seen fading. Its alpha
    // goes to 1 or 0 below, and the apply button's goes the opposite way.
    overlay->setHidden(false);
    search->bringSubviewToFront(overlay);
    if (m_dropdownBarView)
        search->bringSubviewToFront(m_dropdownBarView);
    // Counted separately from m_dropdownSerial, because this method is public and can be called
    // without a dropdown. It keeps a closing that was overtaken by a new opening from hiding the
    // overlay when its completion arrives.
    const quint64 serial = ++m_overlaySerial;
    QPointer<BaseTagsViewController> self(this);
    platform::animate(
        overlayFadeDuration,
        [overlay, apply, show] {
            if (overlay)
                overlay->setAlpha(show ? 1 : 0);
            if (apply)
                apply->setAlpha(show ? 0 : 1);
        },
        [self, overlay, show, serial](bool) {
            if (self && serial == self->m_overlaySerial && overlay && !show)
                overlay->setHidden(true);
        });
}

void BaseTagsViewController::updateMoreOptionButton(const QImage& image)
{
    // The button is held weakly and checked again inside the block, since it could be destroyed
    // between the two.
    QPointer<platform::Button> button = dropdownBarView()->moreActionButton.data();
    if (!button)
        return;
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    platform::transition(button, 0.3, options, [button, image] {
        if (button)
            button->setImage(image);
    });
}

// ---- Replaceable operations

void BaseTagsViewController::applyButtonTouched(platform::Button*)
{
    // The default applies nothing beyond emptying the search field; a subclass adds the real
    // effect.
    clearSearchText();
}

void BaseTagsViewController::barViewButtonTouched(platform::Button*)
{
    // The default creates no tag. It only puts the button away, empties the search field and
    // redraws strip and list, so a subclass that offers tag creation has to override it.
    barViewButton()->setHidden(true);
    clearSearchText();
    reloadAllTagData();
}

// Does nothing by default. The bar's multiselect closure reloads the list right after this call,
// so an override only has to change its selection.
void BaseTagsViewController::selectAllItems(bool) { }

void BaseTagsViewController::clearSearchText()
{
    tagSearchView()->clearSearchText();
}

void BaseTagsViewController::sortOptionChanged(int row)
{
    // A row outside the panel makes sortOption() return the current sort, so the choice then stays
    // as it was.
    setCurrentSort(sortOption(row));
}

void BaseTagsViewController::handleTapGesture(QObject*)
{
    showDropdown(false);
}

void BaseTagsViewController::handleTableViewPanGesture(platform::PanGestureRecognizer*)
{
    ResponderExtension::resignSubviewFirstResponder();
}

void BaseTagsViewController::presentContactListingAgentsVC()
{
    // With no listing IDs set there is nobody to contact, and nothing is presented.
    if (m_listingIDs.isEmpty())
        return;
    // Off the iPhone the navigation manager presents the form; on it, the form is pushed onto this
    // screen's own navigation stack.
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentContactListingAgentsViewController(m_listingIDs);
        return;
    }
    auto* form = dynamic_cast<ContactListingAgentsViewController*>(StoryboardNames::viewController(
        StoryboardName::contacts, platform::typeName<ContactListingAgentsViewController>()));
    platform::NavigationController* navigation = navigationController();
    // Without a navigation controller the form has nowhere to go and is deleted here. Deleting is
    // harmless when the form itself is null.
    if (!form || !navigation) {
        delete form;
        return;
    }
    // Filled in before the push, so the form already has its IDs when it comes on screen.
    form->listingIDs = m_listingIDs;
    navigation->pushViewController(form, true);
}

void BaseTagsViewController::presentReportWizardVC()
{
    DebugLog::line(QStringLiteral("BaseTagsViewController::presentReportWizardVC: implement in subclass"));
}

void BaseTagsViewController::presentTagSelectedListingsVC()
{
    DebugLog::line(QStringLiteral("BaseTagsViewController::presentTagSelectedListingsVC: implement in subclass"));
}

void BaseTagsViewController::pullToRefresh()
{
    // The default fetches nothing, so it ends the refresh at once. A list without a header is left
    // alone.
    if (platform::RefreshControl* header = tableView()->refreshHeader())
        header->endRefreshing();
}

// ---- Fixed operations

void BaseTagsViewController::showBarView(BarViewType type, bool animated)
{
    // Asking for the bar already set changes nothing. The stored type starts out empty, so the
    // very first call goes through even for none.
    if (m_barViewType == type)
        return;
    m_barViewType = type;
    double height = barHeight;
    double gap = barHeight;
    TagSearchView* search = tagSearchView();
    // All three are hidden first and each case shows its own again: none shows the apply button,
    // createButton the bar button and the apply button, dropdownBar the top bar, and noResults the
    // bar button. A new case has to do the same.
    barViewButton()->setHidden(true);
    dropdownBarView()->setHidden(true);
    search->applyButton->setHidden(true);
    switch (type) {
    case BarViewType::none:
        // Without a bar both its height and the gap above the list fall to 0, so the list moves up
        // by the 45 points that the other cases reserve.
        height = 0;
        gap = 0;
        search->applyButton->setHidden(false);
        break;
    case BarViewType::createButton:
        barViewButton()->setHidden(false);
        setupCreateButton();
        search->applyButton->setHidden(false);
        break;
    case BarViewType::dropdownBar:
        dropdownBarView()->setHidden(false);
        break;
    case BarViewType::noResults:
        barViewButton()->setHidden(false);
        setupNoResultsView();
        break;
    }
    // Both values are set before animateLayoutChange(), which lays out whatever is stored at that
    // moment.
    search->setBarHeight(height);
    search->setTableGap(gap);
    animateLayoutChange(animated);
}

void BaseTagsViewController::showCurrentBarView(bool animated)
{
    // Until showBarView() has run once there is no stored type, and none is used.
    showBarView(m_barViewType.value_or(BarViewType::none), animated);
}

void BaseTagsViewController::setupCreateButton()
{
    // The create and no-results bars share one button, so everything setupNoResultsView() changed
    // has to be set back here, above all the enabled state, without which taps would do nothing.
    // The title comes from tagListViewSearch().
    platform::Button* button = barViewButton();
    button->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::left);
    button->setTintColor(UIColor::tradewindLight());
    button->setTitleColor(UIColor::tradewindLight());
    button->setEnabled(true);
    button->setAccessibilityIdentifier(QStringLiteral("button: create tag"));
}

void BaseTagsViewController::setupNoResultsView()
{
    platform::Button* button = barViewButton();
    button->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::center);
    button->setTintColor(UIColor::gray96());
    // The colour is given for the disabled state because the button is disabled on the next line
    // and serves as a plain label.
    button->setTitleColor(UIColor::gray96(), platform::ControlState::disabled);
    button->setEnabled(false);
}

void BaseTagsViewController::animateLayoutChange(bool animated)
{
    QPointer<BaseTagsViewController> self(this);
    auto layout = [self] {
        if (!self || !self->m_tagSearchView)
            return;
        self->m_tagSearchView->layoutIfNeeded();
        // Called by hand because the bar button and top bar get their frames there. Running it
        // inside the block lets them move together with the rest of the search view.
        self->viewDidLayoutSubviews();
    };
    if (animated)
        platform::animate(layoutAnimationDuration, layout);
    else
        layout();
}

void BaseTagsViewController::addOrRemove(bool add, const Tag& tag, bool reloadData)
{
    // Only selectedTags changes; selectedTagNameSet and duplicatedTagName are not touched. With
    // reloadData false the strip keeps showing its old items until someone reloads it.
    if (add) {
        selectedTags.append(tag);
    } else {
        // The search uses the equality of Tag. A tag that is not in the list gives -1 and nothing
        // is removed.
        const qsizetype position = selectedTags.indexOf(tag);
        if (position >= 0)
            selectedTags.removeAt(position);
    }
    if (reloadData)
        reloadTagContainerData(false);
}

void BaseTagsViewController::removeTag(int itemNumber)
{
    // Strip items count the icon, so item 1 is selectedTags[0]. Item 0 gives -1 and is refused,
    // which means the icon cannot be removed; with two tags, item 3 gives 2 and is refused as
    // well.
    const int index = itemNumber - 1;
    if (index < 0 || index >= selectedTags.size()) {
        DebugLog::line(QStringLiteral("BaseTagsViewController::removeTag: no tag at strip item %1").arg(itemNumber));
        return;
    }
    selectedTags.removeAt(index);
}

void BaseTagsViewController::reloadTableView(platform::AnimationCompletion completion)
{
    // The table is held weakly because two animations pass before the end. If it is missing at the
    // start or gone after the fade-out, the completion still runs, with false.
    QPointer<platform::TableView> table = tableView();
    if (!table) {
        if (completion)
            completion(false);
        return;
    }
    platform::animate(tableFadeOutDuration,
        [table] {
            if (table)
                table->setAlpha(0);
        },
        [table, completion](bool) {
            if (!table) {
                if (completion)
                    completion(false);
                return;
            }
            // Reloaded while its alpha is 0, so the rows are not seen changing.
            table->reloadData();
            platform::animate(
                tableFadeInDuration,
                [table] {
                    if (table)
                        table->setAlpha(1);
                },
                [completion](bool finished) {
                    if (completion)
                        completion(finished);
                });
        });
}

void BaseTagsViewController::reloadTableViewAnimated(const platform::IndexPath& path)
{
    tableView()->reloadRows({ path }, platform::TableView::RowAnimation::automatic);
}

void BaseTagsViewController::resetPropertySelections()
{
    // The default holds no selection of its own and just redraws the list with the fade.
    reloadTableView();
}

void BaseTagsViewController::reloadTagContainerData(bool animated)
{
    TagListView* strip = tagSearchView()->tagContainerView;
    if (!strip)
        return;
    if (animated) {
        strip->reloadData(true);
    } else if (strip->collectionView()) {
        strip->collectionView()->reloadData();
        // A bubble added or taken off moves the search field after it, which may leave the rows the strip
        // shows: a strip that scrolls comes to its last item, as the animated reload does once its height
        // stands. One that does not scroll stays at its first row, which nothing would bring back.
        if (strip->collectionView()->isScrollEnabled())
            scrollToLastTag();
    }
}

void BaseTagsViewController::scrollTableViewToTop()
{
    UITableViewExtension::scrollToTop(tableView(), 0);
}

void BaseTagsViewController::scrollToLastTag()
{
    TagListView* strip = tagSearchView()->tagContainerView;
    if (strip && strip->collectionView())
        CollectionViewExtension::scrollToBottom(strip->collectionView(), 0);
}

void BaseTagsViewController::enablePullToRefresh(bool enabled)
{
    platform::TableView* table = tableView();
    if (!enabled) {
        if (platform::RefreshControl* header = table->refreshHeader()) {
            // The header is taken off the table first and then deleted through the event loop, so
            // it is not destroyed in the middle of its own refresh callback if that is what led
            // here.
            table->setRefreshHeader(nullptr);
            header->deleteLater();
        }
        return;
    }
    QPointer<BaseTagsViewController> self(this);
    // pullToRefreshHeight is handed to the header, while its frame below uses
    // CustomHeader::defaultHeight; the two are separate values.
    auto* header = new CustomHeader(pullToRefreshHeight, [self] {
        if (self)
            self->pullToRefresh();
    });
    table->setRefreshHeader(header);
    const QRectF frame = header->frame();
    // The width comes from the screen's view, and the frame is set before setupRefreshItems() so
    // the items are set up in a header of the final size.
    header->setFrame(QRectF(frame.topLeft(), QSizeF(view()->bounds().width(), CustomHeader::defaultHeight)));
    header->setupRefreshItems();
}

void BaseTagsViewController::setTableViewBottomInset(double bottom)
{
    // Replaces the whole inset, so the top, left and right values become 0.
    if (platform::TableView* table = tableView())
        table->setContentInset(platform::EdgeInsets { 0, 0, bottom, 0 });
}

void BaseTagsViewController::setTotalNumberOfItems(int count, const std::optional<QString>& sort)
{
    ListingTopView* bar = dropdownBarView();
    bar->setResults(count, QStringLiteral("Item"));
    // Leaving out the sort passes an empty optional to the bar, not the name of the current sort.
    bar->setSortingText(sort);
}

void BaseTagsViewController::setNumberOfSelectedItems(int count)
{
    ListingTopView* bar = dropdownBarView();
    bar->setNumberOfSelectedListings(count);
    // The mode set here later decides what showDropdown() opens: after a count of 3 it is the
    // more-actions list, after a count of 0 the sort panel.
    bar->animateTopView(count == 0 ? ListingTopViewSelectType::none : ListingTopViewSelectType::multiselect);
}

void BaseTagsViewController::animateDropdownBar(ListingTopViewSelectType type)
{
    dropdownBarView()->animateTopView(type);
}

void BaseTagsViewController::resetTopView()
{
    // The mode is cleared before closing, so a bar in multiselect mode is reset too;
    // showTopViewDropdown() by itself only resets the sort mode.
    dropdownBarView()->animateTopView(ListingTopViewSelectType::none);
    showTopViewDropdown(false, 0);
}

EntitySortingKey BaseTagsViewController::sortOption(int row) const
{
    const QList<EntitySortingKey>& keys = EntitySorting::defaults();
    // With three keys, rows 0 to 2 are valid; -1 and 3 are logged and give back the current sort.
    if (row < 0 || row >= keys.size()) {
        DebugLog::line(QStringLiteral("BaseTagsViewController::sortOption: no sort at row %1").arg(row));
        return m_currentSort;
    }
    return keys.at(row);
}

// ---- The list

platform::TableViewCell* BaseTagsViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    // Used only when a subclass reports rows without replacing this method, since the default
    // counts are 0.
    platform::TableViewCell* cell = table->dequeueReusableCell(TagSearchView::cellIdentifier, path);
    if (!cell)
        return nullptr;
    // A reused cell still holds the label from its last use; without this the labels would pile
    // up. findChildren() returns a list of its own, so deleting while looping over it is fine.
    for (QWidget* child : cell->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    auto* label = new platform::Label(cell->contentView());
    label->setText(QStringLiteral("NO RESULTS"));
    label->setTextColor(UIColor::gray96());
    label->setFont(UIFont::boldFont(12));
    label->sizeToFit();
    const QRectF bounds = cell->contentView()->bounds();
    const QSizeF size = label->frame().size();
    // Centres the label: in a 320 by 44 cell, a label of 80 by 14 starts at 120, 15.
    label->setFrame(QRectF(QPointF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2), size));
    return cell;
}

void BaseTagsViewController::didSelectRow(platform::TableView*, const platform::IndexPath&)
{
    // The default ignores which row was tapped. It ends the search and redraws both list and
    // strip.
    clearSearchText();
    reloadTableViewData();
    reloadTagContainerData(true);
}

// ---- The strip

int BaseTagsViewController::tagListViewNumberOfItems(TagListView*, int)
{
    // Counts the icon, so a strip without any chosen tags still has one item.
    return int(tagNames().size());
}

std::optional<QString> BaseTagsViewController::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    const QStringList names = tagNames();
    // The lists are rebuilt on every request, so an index from a strip not yet reloaded after a
    // removal can lie past the end; it gets no text instead of reading out of range.
    if (path.row < 0 || path.row >= names.size()) {
        DebugLog::line(QStringLiteral("BaseTagsViewController: no strip item %1").arg(path.row));
        return std::nullopt;
    }
    return names.at(path.row);
}

TagViewMode BaseTagsViewController::tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path)
{
    const QList<TagViewMode> modes = tagViewModes();
    if (path.row < 0 || path.row >= modes.size()) {
        DebugLog::line(QStringLiteral("BaseTagsViewController: no strip item %1").arg(path.row));
        return TagViewMode::none;
    }
    return modes.at(path.row);
}

std::optional<QColor> BaseTagsViewController::tagListViewColorAt(TagListView*, int row)
{
    const QList<QColor> colors = tagColors();
    if (row < 0 || row >= colors.size())
        return std::nullopt;
    return colors.at(row);
}

void BaseTagsViewController::tagListViewRemoveTagAtRow(TagListView* tagListView, int row)
{
    if (tagListView) {
        if (platform::TextField* field = tagListView->searchTextField())
            field->clearFocus();
    }
    // The row is a strip position, as removeTag() expects. A refused row, such as the icon's 0, is
    // still followed by the reload.
    removeTag(row);
    reloadAllTagData();
}

void BaseTagsViewController::tagListViewDidSelect(TagListView* tagListView, int row)
{
    const QList<TagViewMode> modes = tagViewModes();
    // A tap on the bubble removes the tag only in labelAndButton mode. The icon is in image mode,
    // so tapping it does nothing.
    if (row >= 0 && row < modes.size() && modes.at(row) == TagViewMode::labelAndButton)
        tagListViewRemoveTagAtRow(tagListView, row);
}

void BaseTagsViewController::tagListViewSearch(TagListView*, const QString& text)
{
    // Kept for newTagTitle() and for the check in tagListViewReturned().
    m_newTagTitle = text;
    platform::Button* button = barViewButton();
    // The button shows only while there is text. Typing pool titles it + Create tag "pool", with
    // the quotes, unless the no-results bar is set.
    button->setHidden(text.isEmpty());
    if (m_barViewType == BarViewType::noResults) {
        button->setTitle(QStringLiteral("NO RESULTS"));
        button->setAccessibilityIdentifier(QStringLiteral("button: no results"));
    } else {
        button->setTitle(QStringLiteral("+ Create tag \"") + text + u'"');
        button->setAccessibilityIdentifier(QStringLiteral("button: create tag"));
    }
    reloadTableViewData();
}

void BaseTagsViewController::tagListViewReturned(TagListView*)
{
    platform::Button* button = barViewButton();
    // Sending the button's own event takes the same path as a tap, so a subclass's
    // barViewButtonTouched() runs for both. The no-results bar fails the first test, and an empty
    // title the last.
    if (m_barViewType == BarViewType::createButton && button && !button->isHiddenView() && button->isEnabled()
        && !m_newTagTitle.isEmpty())
        button->sendActions(platform::ControlEvent::touchUpInside);
}

void BaseTagsViewController::tagListViewWillAnimateToHeight(TagListView* tagListView, double height, bool)
{
    TagSearchView* search = tagSearchView();
    // qFuzzyCompare() compares relative to the size of its values and breaks down near zero: 0 and
    // 1e-13 count as different, but equal once 1 is added to both. An unchanged height needs no
    // animation, only the scroll.
    if (tagListView && qFuzzyCompare(tagListView->frame().height() + 1, height + 1)) {
        scrollToLastTag();
        return;
    }
    // The new inset and height are stored first; the animated layoutIfNeeded() then moves the
    // views to them.
    setContentInset(height);
    search->setTagContainerHeight(height);
    QPointer<BaseTagsViewController> self(this);
    platform::animate(
        VeltmoorUtils::Constants::Animation::duration,
        [self] {
            if (self && self->m_tagSearchView)
                self->m_tagSearchView->layoutIfNeeded();
        },
        [self](bool) {
            if (!self)
                return;
            // Left until the animation is over, when the strip has its final height; scrolling to
            // the last tag earlier would work from the old one.
            self->placeDropdownBar();
            self->scrollToLastTag();
        });
}
