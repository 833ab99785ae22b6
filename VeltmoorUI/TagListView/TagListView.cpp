/*
 * Builds a tag list's views from a registered nib, switches them between modes and passes what
 * happens in them on to the delegate. Both constructors run setUpSubviews, which loads the nib
 * with the list as its owner; the nib's factory fills the outlets that the other methods then use.
 * The mode decides the header, the room left for it and the scrolling, while the bubbles are items
 * of one collection view. Bubble events arrive through the cell delegate calls and go on to the
 * list's own delegate if there is one. A touched remove button is only reported: the bubble goes
 * when the owner calls deleteTag.
 */
#include "VeltmoorUI/TagListView/TagListView.h"

#include "VeltmoorUI/Extension/UIImageExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

// The reuse identifier the bubble cells are registered under in setUpSubviews; a cell must be
// requested with the same string.
const QString kTagCell = QStringLiteral("TagCollectionViewCell");

} // namespace

std::optional<QImage> TagListView::addTagImage()
{
    // The app's own artwork first; the kit carries one of its own.
    if (auto image = UIImage::named(QStringLiteral("addTag")))
        return image;
    return UIImageExtension::frameworkImageNamed(QStringLiteral("addTag"));
}

// Unlike addTagImage, this has no second source: without the app's image the result is empty.
std::optional<QImage> TagListView::removeBubbleImage()
{
    return UIImage::named(QStringLiteral("removeBubble"));
}

TagListView::TagListView(QWidget* parent)
    : platform::View(parent)
    , m_tagColor(UIColor::tradewindLight())
{
    // The colour is set in the initialiser list because setUpSubviews already paints the badge
    // with it.
    setUpSubviews();
}

TagListView::TagListView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
    , m_tagColor(UIColor::tradewindLight())
{
    setUpSubviews();
}

TagListView::~TagListView()
{
    // The child widgets are deleted by the base class destructor, when the data source and
    // delegate parts of this object no longer exist, so the links are cut here while the list is
    // still whole.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
        // The collection view goes after this list (it is a child) and ends the editing of a bubble's
        // field on its way; the bubbles, the pooled ones too, must no longer report to this list then.
        const auto cells = m_collectionView->findChildren<TagCollectionViewCell*>();
        for (TagCollectionViewCell* cell : cells) {
            // A cell that reports to some other delegate keeps it.
            if (cell->delegate == this)
                cell->delegate = nullptr;
        }
    }
}

// Has to run before the first list is built, since setUpSubviews uses the outlets right after
// loading. The factory runs once per load and wires its views to the owner it is given.
void TagListView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("TagListView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        auto flow = std::make_unique<platform::CollectionViewFlowLayout>();
        flow->setMinimumInteritemSpacing(minimumInteritemSpacing);
        flow->setMinimumLineSpacing(minimumLineSpacing);
        // The plain pointer is taken before the layout is moved into the collection view, which
        // owns it from then on; the list keeps this pointer as its outlet.
        platform::CollectionViewFlowLayout* flowLayout = flow.get();
        auto* collection = new platform::CollectionView(std::move(flow), content);
        collection->setBackgroundColor(Qt::transparent);
        anchors::pinEdges(collection, content);

        // Created after the collection view, which fills the whole content, so the header lies on
        // top of it. The bubbles stay clear of it only through the section inset of
        // headerViewMaxY, 35 points.
        auto* header = new platform::View(QRectF(0, 0, 320, headerViewMaxY), content);
        anchors::pinEdge(header, Attribute::left, content);
        anchors::pinEdge(header, Attribute::right, content);
        anchors::pinEdge(header, Attribute::top, content);
        anchors::setSize(header, Attribute::height, headerViewMaxY);
        auto* title = new platform::Label(header);
        title->setFont(UIFont::boldFont(12));
        title->setTextColor(UIColor::gray96());
        anchors::pinEdge(title, Attribute::left, header);
        anchors::pinEdge(title, Attribute::centerY, header);
        anchors::setSize(title, Attribute::height, defaultCellHeight);
        auto* count = new platform::Label(header);
        // The frame is given here besides the size constraints because setUpSubviews reads its
        // height for the corner radius before any layout pass has run.
        count->setFrame(QRectF(0, 0, 20, 20));
        count->setFont(UIFont::boldFont(11));
        count->setTextColor(Qt::white);
        count->setTextAlignment(platform::TextAlignment::Center);
        anchors::pin(count, Attribute::left, title, Attribute::right, 5);
        anchors::pinEdge(count, Attribute::centerY, header);
        anchors::setSize(count, QSizeF(20, 20));
        auto* add = new platform::Button(platform::Button::Type::custom, header);
        if (const auto image = addTagImage())
            add->setImage(*image);
        // Pinned to the title and not to the badge, so the button can close up when the badge
        // hides; setNumberOfItems changes this constant.
        auto* addLeading = anchors::pin(add, Attribute::left, title, Attribute::right, 0);
        anchors::pinEdge(add, Attribute::centerY, header);
        anchors::setSize(add, addTagCellSize);

        auto* separator = new platform::View(content);
        separator->setBackgroundColor(UIColor::gray96a25());
        anchors::pinEdge(separator, Attribute::left, content);
        anchors::pinEdge(separator, Attribute::right, content);
        anchors::pinEdge(separator, Attribute::bottom, content);
        anchors::setSize(separator, Attribute::height, 0.5);

        // The cast succeeds although loading happens inside the list's constructor, because in the
        // constructor's body the object already is a TagListView. With any other owner the views
        // are still built but stay unconnected.
        if (auto* list = qobject_cast<TagListView*>(owner)) {
            list->titleLabel = title;
            list->countLabel = count;
            list->addButton = add;
            list->addButtonLeadingConstraint = addLeading;
            list->headerView = header;
            list->layout = flowLayout;
            list->m_collectionView = collection;
            list->separatorLine = separator;
            collection->setDataSource(list);
            collection->setDelegate(list);
            add->addTarget(
                platform::ControlEvent::touchUpInside,
                [list](platform::Control* sender) { list->addButtonTouched(static_cast<platform::Button*>(sender)); },
                list);
        }
        return content;
    });
}

// The order matters: loading the nib fills countLabel, m_collectionView, layout and headerView,
// which the following lines use, and the final set() brings header, inset and scrolling in line
// with the starting mode.
void TagListView::setUpSubviews()
{
    UIViewExtension::loadNib(this, QStringLiteral("TagListView"));
    // Half of the nib's 20 points gives a radius of 10, which makes the badge a circle.
    countLabel->setCornerRadius(countLabel->frame().height() / 2);
    countLabel->setClipsToBounds(true);
    countLabel->setBackgroundColor(m_tagColor);
    m_collectionView->registerCellClass<TagCollectionViewCell>(kTagCell);
    layout->setLineAlignment(platform::CollectionViewFlowLayout::LineAlignment::leading);
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::ended)
            handleTapGesture(&recognizer);
    });
    // Bubble buttons and selection keep their touches: the collection's own selection tap
    // recognises along with this one.
    tap->setCancelsTouchesInView(false);
    tap->setRecognizesSimultaneously(true);
    addGestureRecognizer(tap);
    // Its own tap lies beside its bubbles, which a reader hears each by its words: the list is named by its title.
    platform::Accessibility::setName(this, QStringLiteral("Tags"));
    set(m_mode);
}

// ---- State and header

void TagListView::setSectionInsetTop(double top)
{
    // Replaces the section inset as a whole: only the top gets a value, the other sides take the
    // defaults of EdgeInsets.
    platform::EdgeInsets inset;
    inset.top = top;
    layout->setSectionInset(inset);
}

// Sets up scrolling, overflow bar, header and inset for the mode. It asks for no reload, so a
// caller that changes the mode of a filled list has to reload it for the items to follow.
void TagListView::set(TagListViewMode mode)
{
    m_mode = mode;
    m_collectionView->setScrollEnabled(mode == TagListViewMode::none || mode == TagListViewMode::typeAddition);
    // The editor's strip holds two rows and scrolls through the rest: its bar says that chips lie above or
    // below (a row scrolled away above the box showed no sign of being there).
    m_collectionView->setShowsOverflowIndicator(mode == TagListViewMode::typeAddition);
    const bool header = mode == TagListViewMode::buttonAddition;
    headerView->setHidden(!header);
    setSectionInsetTop(header ? headerViewMaxY : 0);
}

// Only the badge is repainted at once; bubbles that use the list's colour take it when they are
// next filled.
void TagListView::set(const QColor& tagColor)
{
    m_tagColor = tagColor;
    countLabel->setBackgroundColor(tagColor);
}

void TagListView::setTitle(const std::optional<QString>& title)
{
    titleLabel->setText(title.value_or(QString()));
    // The badge and the add button hang on the title's right edge, so a new text has to be
    // measured again for them to move along.
    titleLabel->invalidateIntrinsicContentSize();
    // A missing or blank title falls back to the name given at set-up, so the list is never
    // announced without a name.
    platform::Accessibility::setName(
        this, title && !title->trimmed().isEmpty() ? title->trimmed() : QStringLiteral("Tags"));
    headerView->setNeedsLayout();
}

bool TagListView::separatorHidden() const
{
    return separatorLine->isHiddenView();
}

void TagListView::setSeparatorHidden(bool hidden)
{
    separatorLine->setHidden(hidden);
}

// Works apart from the mode, and the next set(mode) overrides it. Header and inset change
// together; otherwise the first row would lie under the header or leave a gap of 35 points.
void TagListView::showHeaderView(bool show)
{
    headerView->setHidden(!show);
    setSectionInsetTop(show ? headerViewMaxY : 0);
}

void TagListView::setNumberOfItems(int count)
{
    m_numberOfItems = count;
    countLabel->setText(QString::number(count));
    // With a badge the button starts at 30: a gap of 5 after the title, the badge's 20 and another
    // 5. Without one it sits directly at the title.
    addButtonLeadingConstraint->setConstant(count > 0 ? 30 : 0);
    countLabel->setHidden(count <= 0);
}

void TagListView::updateHeaderSubviews(bool isExpanding)
{
    // Fading uses alpha only, so it does not disturb the hidden state that setNumberOfItems gives
    // the badge.
    countLabel->setAlpha(isExpanding ? 0 : 1);
    addButton->setAlpha(isExpanding ? 0 : 1);
}

void TagListView::setSearchText(const QString& text)
{
    // Stored even when no field is on screen.
    m_searchText = text;
    if (platform::TextField* field = searchTextField())
        field->setText(text);
}

platform::TextField* TagListView::searchTextField() const
{
    if (m_mode != TagListViewMode::typeAddition)
        return nullptr;
    // In this mode the search field is the item after the tags, hence the last one. The cast also
    // turns a missing cell, such as one scrolled out of sight, into a null result.
    const int last = m_collectionView->numberOfItems(0) - 1;
    if (auto* cell = dynamic_cast<TagCollectionViewCell*>(m_collectionView->cellForItem({ 0, last })))
        return cell->tagView()->textField();
    return nullptr;
}

void TagListView::clearTextField(int section)
{
    if (m_mode == TagListViewMode::none)
        return;
    // Emptied before the reload, so that whatever the refill reads from it is already blank.
    m_searchText.clear();
    const int last = m_collectionView->numberOfItems(section) - 1;
    if (last >= 0)
        reloadItems({ platform::IndexPath(section, last) });
}

void TagListView::clearTextFieldInLastSection()
{
    // With no sections the index is held at 0 instead of becoming -1.
    clearTextField(std::max(0, m_collectionView->numberOfSections() - 1));
}

QList<platform::IndexPath> TagListView::indexPaths(int fromRow) const
{
    QList<platform::IndexPath> paths;
    if (fromRow < 0 || fromRow >= m_numberOfItems)
        return paths;
    // Runs to the collection's last item and not to m_numberOfItems, because an add bubble or
    // search field after the tags is an item too.
    for (int row = fromRow; row < m_collectionView->numberOfItems(0); ++row)
        paths << platform::IndexPath(0, row);
    return paths;
}

// The data source must have dropped the tag already. The steps go from the single item to the
// whole: take the bubble out, refill those that moved up, then reload everything, which also
// adjusts the height. A negative row is ignored.
void TagListView::deleteTag(int row)
{
    if (row < 0)
        return;
    deleteItem(platform::IndexPath(0, row));
    // The bubbles after it learn their new rows.
    if (row < m_numberOfItems)
        reloadItems(indexPaths(row));
    reloadData(true);
}

// ---- Events

void TagListView::addButtonTouched(platform::Button* sender)
{
    if (delegate)
        delegate->tagListViewAddButtonTouched(this, sender);
}

void TagListView::handleTapGesture(platform::GestureRecognizer* recognizer)
{
    // Measured in the content view, so that the point and the items share one coordinate space
    // when the collection has scrolled.
    const QPointF point = recognizer->location(m_collectionView->contentView());
    if (m_collectionView->indexPathForItem(point))
        return;
    if (delegate)
        delegate->tagListViewHandleTapGesture(this, recognizer);
}

void TagListView::didSelectItem(platform::CollectionView*, const platform::IndexPath& path)
{
    if (delegate)
        delegate->tagListViewDidSelect(this, path.row);
}

void TagListView::tagCollectionViewCellCloseButtonTouched(TagCollectionViewCell* cell, platform::Button*)
{
    // The row comes from the cell's tag, which is why deleteTag refills the bubbles after a
    // removed one: a bubble with an old tag would report the wrong row.
    if (delegate)
        delegate->tagListViewRemoveTagAtRow(this, cell->tag());
}

void TagListView::tagCollectionViewCellAddButtonTouched(TagCollectionViewCell*, platform::Button* button)
{
    if (delegate)
        delegate->tagListViewAddButtonTouched(this, button);
}

bool TagListView::textFieldShouldBeginEditing(TagCollectionViewCell* cell)
{
    // Without a delegate editing is allowed.
    return delegate ? delegate->textFieldShouldBeginEditing(cell->tagView()->textField()) : true;
}

void TagListView::tagCollectionViewCellSearch(TagCollectionViewCell*, const QString& text)
{
    // Stored first, so a delegate that asks for searchText() during the call gets the new text.
    m_searchText = text;
    if (delegate)
        delegate->tagListViewSearch(this, text);
}

void TagListView::tagCollectionViewCellReturned(TagCollectionViewCell*)
{
    if (delegate)
        delegate->tagListViewReturned(this);
}

void TagListView::tagCollectionViewCellEntered(TagCollectionViewCell*, const std::optional<QString>& text)
{
    if (delegate)
        delegate->tagListViewEntered(this, text);
}
