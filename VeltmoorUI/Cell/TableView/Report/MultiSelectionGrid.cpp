#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionGrid.h"

#include "VeltmoorUI/BaseView.h"
#include "VeltmoorUI/Cell/CollectionView/BaseReportCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TextField.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {
constexpr QSizeF fieldSize = TextFieldTableViewCell::textFieldSize;
}

QWidget* MultiSelectionGrid::gridNib(ListingSelectionView** outlet)
{
    auto* content = new platform::View;
    auto* grid = new ListingSelectionView;
    content->addSubview(grid);
    anchors::pinEdge(grid, Attribute::top, content, BaseReportCollectionViewCell::cellHeight);
    anchors::pinEdge(grid, Attribute::left, content);
    anchors::pinEdge(grid, Attribute::right, content);
    anchors::pinEdge(grid, Attribute::bottom, content);
    *outlet = grid;
    return content;
}

void MultiSelectionGrid::setUpGrid(SelectType type)
{
    selectionView->setBackgroundColor(Qt::white);
    selectionView->dataSource = this;
    selectionView->delegate = this;
    selectionView->selectType = type;
    selectionView->setCollectionViewPadding(BaseView::collectionViewSidePadding, BaseView::collectionViewSidePadding);
    selectionView->setupSubview(20);
    selectionView->reloadData();
}

void MultiSelectionGrid::pinField(platform::TextField* field, platform::View* bar)
{
    m_field = field;
    anchors::pinEdge(field, Attribute::right, bar, -20);
    anchors::pinEdge(field, Attribute::centerY, bar);
    m_widthConstraint = anchors::setSize(field, Attribute::width, fieldSize.width());
    anchors::setSize(field, Attribute::height, fieldSize.height());
}

void MultiSelectionGrid::reloadData()
{
    selectionView->reloadData();
}

void MultiSelectionGrid::updateTextFieldWidth(double width)
{
    if (m_widthConstraint)
        m_widthConstraint->setConstant(width);
    if (m_row)
        m_row->layoutIfNeeded();
    if (m_field && m_field->parentWidget())
        if (auto* bar = qobject_cast<platform::View*>(m_field->parentWidget()))
            bar->layoutIfNeeded();
}

void MultiSelectionGrid::showSelection(const std::optional<QString>& selection, bool show)
{
    if (show) {
        m_field->setText(QString());
        updateTextFieldWidth(fieldSize.width());
        TextFieldTableViewCell::applyDefaultStyle(m_field);
        m_field->setCornerRadius(0);
        return;
    }
    if (!selection)
        return;
    const QFont font = UIFont::semiBoldFont(12);
    updateTextFieldWidth(CGSize::estimateSize(*selection, font, fieldSize).width() + 40);
    m_field->setFont(font);
    m_field->setText(*selection);
    m_field->setTextColor(UIColor::tradewindLight());
    m_field->setTextAlignment(platform::TextAlignment::Center);
    m_field->setBorderWidth(1);
    m_field->setBorderColor(UIColor::tradewindLight());
    m_field->setCornerRadius(m_field->frame().height() / 2);
    m_field->setClipsToBounds(true);
}

double MultiSelectionGrid::viewHeight(double viewWidth, const QStringList& selectionStrings, const QSizeF&)
{
    return BaseReportCollectionViewCell::cellHeight
        + ListingSelectionView::collectionViewHeight(
            viewWidth - 2 * BaseView::collectionViewSidePadding, selectionStrings, UIFont::semiBoldFont(12), 1.5)
        + BaseSearchTableViewCell::baseViewBottomSpacing;
}

int MultiSelectionGrid::numberOfItems(ListingSelectionView*)
{
    return int(selections.size());
}

QString MultiSelectionGrid::listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path)
{
    return selections.value(path.row);
}

bool MultiSelectionGrid::listingSelectionViewShouldSelect(ListingSelectionView*, const platform::IndexPath& path, bool)
{
    willSelect(path.row);
    if (selectClosure)
        selectClosure(path.row);
    return true;
}
