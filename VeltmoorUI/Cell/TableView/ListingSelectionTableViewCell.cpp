#include "VeltmoorUI/Cell/TableView/ListingSelectionTableViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;

void ListingSelectionTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("ListingSelectionTableViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            auto* bottom = new platform::View(QRectF(0, 0, 335, 120), content);
            auto* grid = new ListingSelectionView(QRectF(0, 0, 335, 120), bottom);
            anchors::pinEdges(grid, bottom);
            if (auto* cell = qobject_cast<ListingSelectionTableViewCell*>(owner)) {
                cell->bottomView = bottom;
                cell->listingSelectionView = grid;
            }
            return content;
        });
}

ListingSelectionTableViewCell::ListingSelectionTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
}

void ListingSelectionTableViewCell::awakeFromNib()
{
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("ListingSelectionTableViewCell"));
    BaseSearchTableViewCell::awakeFromNib();
    viewSource = this;
    bottomView->setBackgroundColor(Qt::white);
    listingSelectionView->setBackgroundColor(Qt::white);
    listingSelectionView->setTag(listingStatusViewTag);
    listingSelectionView->dataSource = this;
    listingSelectionView->delegate = this;
    listingSelectionView->baseDelegate = this;
    // The grid fills its container: the row's bottom padding already keeps the space under the options,
    // and the row's height counts that space once.
    listingSelectionView->setupSubview(0);
    listingSelectionView->reloadData();
}

void ListingSelectionTableViewCell::reloadData()
{
    listingSelectionView->reloadData();
}

double ListingSelectionTableViewCell::viewHeight(
    double viewWidth, const QStringList& selectionStrings, const QFont& font, const QSizeF&)
{
    return titleViewHeight
        + ListingSelectionView::collectionViewHeight(viewWidth, selectionStrings, font, BaseSearchTableViewCell::buttonWidthRatio);
}

QString ListingSelectionTableViewCell::accessibilityPrefixTitle(BaseView*)
{
    return QStringLiteral("Listing Selection");
}

int ListingSelectionTableViewCell::numberOfItems(ListingSelectionView*)
{
    return delegate ? delegate->numberOfOptions(this) : 0;
}

QString ListingSelectionTableViewCell::listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path)
{
    return delegate ? delegate->listingSelectionTableViewCellSelectionAt(this, path) : QString();
}

bool ListingSelectionTableViewCell::listingSelectionViewIsItemSelectedAt(
    ListingSelectionView*, const platform::IndexPath& path)
{
    return delegate && delegate->listingSelectionTableViewCellShouldDisplaySelectionAt(this, path);
}

bool ListingSelectionTableViewCell::listingSelectionViewShouldSelect(
    ListingSelectionView*, const platform::IndexPath& path, bool toState)
{
    if (!delegate)
        return false;
    delegate->listingSelectionTableViewCellDidSetSelectionAt(this, path, toState);
    return true;
}
