#include "VeltmoorUI/Cell/TableView/AmenityTableViewCell.h"

#include "VeltmoorUI/Extension/UICollectionViewExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

constexpr int kCollapsedLines = 6;

QString footerText(bool expanded)
{
    return expanded ? QStringLiteral("Show fewer features & amenities") : QStringLiteral("Show more features & amenities");
}

} // namespace

void AmenityTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("AmenityTableViewCell"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        auto* container = new platform::View(QRectF(0, 0, 335, 6 * cellHeight + bottomViewHeight), content);
        container->setBackgroundColor(Qt::white);
        auto flow = std::make_unique<platform::CollectionViewFlowLayout>();
        flow->setItemSize(QSizeF(335, cellHeight));
        auto* grid = new platform::CollectionView(QRectF(0, 0, 335, 6 * cellHeight), std::move(flow), container);
        grid->setBackgroundColor(Qt::white);
        auto* footer = new platform::View(container);
        auto* label = new platform::Label(footer);
        label->setFont(UIFont::semiBoldFont(12));
        label->setTextColor(UIColor::tradewindLight());
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setText(footerText(false));
        anchors::pinEdge(footer, Attribute::left, container);
        anchors::pinEdge(footer, Attribute::right, container);
        anchors::pinEdge(footer, Attribute::bottom, container);
        anchors::setSize(footer, Attribute::height, bottomViewHeight);
        anchors::pinEdges(label, footer);
        anchors::pinEdge(grid, Attribute::left, container);
        anchors::pinEdge(grid, Attribute::right, container);
        anchors::pinEdge(grid, Attribute::top, container);
        anchors::pin(grid, Attribute::bottom, footer, Attribute::top);
        if (auto* cell = qobject_cast<AmenityTableViewCell*>(owner)) {
            cell->containerView = container;
            cell->buttonCollection = grid;
            cell->footerView = footer;
            cell->footerLabel = label;
        }
        return content;
    });
}

AmenityTableViewCell::AmenityTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
}

AmenityTableViewCell::~AmenityTableViewCell()
{
    if (buttonCollection) {
        buttonCollection->setDataSource(nullptr);
        buttonCollection->setDelegate(nullptr);
    }
}

double AmenityTableViewCell::heightOfCell(int numberOfItems)
{
    return titleViewHeight + numberOfItems * cellHeight + bottomViewHeight + insetsBottomOffset;
}

int AmenityTableViewCell::numberOfItems(bool isExpanded)
{
    const int all = int(AmenityType::searchTypes().size());
    return isExpanded || all < kCollapsedLines ? all : kCollapsedLines;
}

void AmenityTableViewCell::awakeFromNib()
{
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("AmenityTableViewCell"));
    BaseSearchTableViewCell::awakeFromNib();
    configureButtonCollection();
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::ended)
            footerViewTapped(&recognizer);
    });
    footerView->addGestureRecognizer(tap);
    viewSource = this;
}

void AmenityTableViewCell::configureButtonCollection()
{
    UICollectionViewExtension::registerCell<AmenityCollectionViewCell>(buttonCollection);
    buttonCollection->setDelegate(this);
    buttonCollection->setDataSource(this);
    buttonCollection->setScrollEnabled(false);
}

void AmenityTableViewCell::setExpanded(bool expanded)
{
    isSubviewExpanded = expanded;
    footerLabel->setText(footerText(expanded));
}

void AmenityTableViewCell::footerViewTapped(platform::GestureRecognizer*)
{
    if (delegate)
        delegate->amenityCellWillExpand(this, !isSubviewExpanded);
}

void AmenityTableViewCell::prepareForReuse()
{
    BaseSearchTableViewCell::prepareForReuse();
    buttonCollection->reloadData();
    layoutIfNeeded();
}

void AmenityTableViewCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    if (auto* flow = dynamic_cast<platform::CollectionViewFlowLayout*>(buttonCollection->collectionViewLayout())) {
        const double width = buttonCollection->frame().width();
        if (flow->itemSize().width() != width)
            flow->setItemSize(QSizeF(width, flow->itemSize().height()));
        flow->setMinimumLineSpacing(0);
        flow->setSectionInset({});
    }
}

void AmenityTableViewCell::amenity(AmenityType amenity, BoolState wasSetToState)
{
    if (delegate)
        delegate->amenityCellDidSetAmenity(amenity, wasSetToState);
}

int AmenityTableViewCell::numberOfItems(platform::CollectionView*, int)
{
    return int(AmenityType::searchTypes().size());
}

platform::CollectionViewCell* AmenityTableViewCell::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    auto* cell = UICollectionViewExtension::dequeueReusableCell<AmenityCollectionViewCell>(collection, path);
    if (!delegate)
        return cell;
    cell->delegate = this;
    UIViewExtension::showSeparatorLine(cell, true, UIColor::gray96a25(), 20, false);
    const auto [amenity, state] = delegate->amenityCellAt(this, path.row);
    cell->setUpAppearance(amenity, state);
    return cell;
}
