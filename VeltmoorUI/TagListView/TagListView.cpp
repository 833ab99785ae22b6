#include "VeltmoorUI/TagListView/TagListView.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace {

const QString kTagCell = QStringLiteral("TagCollectionViewCell");
const QString kSearchCell = QStringLiteral("TagSearchFieldCell");
constexpr double kLabelPadding = 10;
constexpr double kRemoveWidth = 20;

// One bubble: the tag text and, in labelAndButton mode, a remove button.
class TagCollectionViewCell : public platform::CollectionViewCell
{
public:
    TagCollectionViewCell()
    {
        label = new platform::Label(contentView());
        label->setFont(UIFont::boldFont(11));
        label->setTextColor(Qt::white);
        removeButton = new platform::Button(platform::Button::Type::custom, contentView());
        removeButton->setTitle(QStringLiteral("\u00d7"));
        removeButton->setTitleColor(Qt::white);
        removeButton->setTitleFont(UIFont::boldFont(14));
        removeButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) {
            if (onRemove)
                onRemove();
        });
        contentView()->setCornerRadius(TagListView::defaultCellHeight / 2);
    }

    void configure(const QString& text, TagViewMode mode, const QColor& color)
    {
        label->setText(text);
        label->setAccessibilityIdentifier(text);
        removeButton->setHidden(mode != TagViewMode::labelAndButton);
        removeButton->setAccessibilityIdentifier(QStringLiteral("Remove Button: ") + text);
        contentView()->setBackgroundColor(color);
        setNeedsLayout();
    }

    static double widthFor(const QString& text, TagViewMode mode)
    {
        const double textWidth = QFontMetricsF(UIFont::boldFont(11)).horizontalAdvance(text);
        return std::ceil(textWidth + 2 * kLabelPadding + (mode == TagViewMode::labelAndButton ? kRemoveWidth : 0));
    }

    platform::Label* label = nullptr;
    platform::Button* removeButton = nullptr;
    std::function<void()> onRemove;

protected:
    void layoutSubviews() override
    {
        platform::CollectionViewCell::layoutSubviews();
        const QRectF bounds = contentView()->bounds();
        const double button = removeButton->isHiddenView() ? 0 : kRemoveWidth;
        label->setFrame(QRectF(kLabelPadding, 0, std::max(0.0, bounds.width() - 2 * kLabelPadding - button), bounds.height()));
        removeButton->setFrame(QRectF(bounds.width() - kRemoveWidth - 4, 0, kRemoveWidth, bounds.height()));
    }
};

// The inline search field after the tags.
class TagSearchFieldCell : public platform::CollectionViewCell
{
public:
    TagSearchFieldCell()
    {
        field = new platform::TextField(contentView());
        field->setFont(UIFont::regularFont(13));
        field->setAutocorrection(false);
        field->setAccessibilityIdentifier(QStringLiteral("Tag Cell: Search Text Field"));
    }
    platform::TextField* field = nullptr;

protected:
    void layoutSubviews() override
    {
        platform::CollectionViewCell::layoutSubviews();
        field->setFrame(contentView()->bounds());
    }
};

} // namespace

TagListView::TagListView(QWidget* parent)
    : platform::View(parent)
    , m_tagColor(UIColor::tradewindLight())
{
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(minimumInteritemSpacing);
    layout->setMinimumLineSpacing(minimumLineSpacing);
    layout->setLineAlignment(platform::CollectionViewFlowLayout::LineAlignment::leading);
    layout->setSectionInset(platform::EdgeInsets { 8, 10, 8, 10 });
    m_collectionView = new platform::CollectionView(std::move(layout), this);
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->registerCellClass<TagCollectionViewCell>(kTagCell);
    m_collectionView->registerCellClass<TagSearchFieldCell>(kSearchCell);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
}

TagListView::~TagListView()
{
    m_collectionView->setDataSource(nullptr);
    m_collectionView->setDelegate(nullptr);
}

void TagListView::set(TagListViewMode mode)
{
    m_mode = mode;
    m_collectionView->reloadData();
}

void TagListView::set(const QColor& tagColor)
{
    m_tagColor = tagColor;
}

void TagListView::setSeparatorHidden(bool hidden)
{
    m_separatorHidden = hidden;
    update();
}

void TagListView::setSearchText(const QString& text)
{
    m_searchText = text;
    if (platform::TextField* field = searchTextField())
        field->setText(text);
}

platform::TextField* TagListView::searchTextField() const
{
    if (m_mode != TagListViewMode::typeAddition)
        return nullptr;
    const int last = m_collectionView->numberOfItems(0) - 1;
    if (auto* cell = dynamic_cast<TagSearchFieldCell*>(m_collectionView->cellForItem({ 0, last })))
        return cell->field;
    return nullptr;
}

void TagListView::reloadData()
{
    m_collectionView->reloadData();
}

void TagListView::deleteTag(int row)
{
    if (row < 0)
        return;
    m_collectionView->deleteItems({ platform::IndexPath(0, row) });
    m_collectionView->reloadData();
}

bool TagListView::isSearchItem(const platform::IndexPath& path) const
{
    return m_mode == TagListViewMode::typeAddition && path.row == m_numberOfItems;
}

QString TagListView::textAt(int row)
{
    return dataSource ? dataSource->tagListViewTextAt(this, { 0, row }).value_or(QString()) : QString();
}

int TagListView::numberOfItems(platform::CollectionView*, int section)
{
    m_numberOfItems = dataSource ? std::max(0, dataSource->tagListViewNumberOfItems(this, section)) : 0;
    return m_numberOfItems + (m_mode == TagListViewMode::typeAddition ? 1 : 0);
}

platform::CollectionViewCell* TagListView::cellForItem(platform::CollectionView* collection, const platform::IndexPath& path)
{
    if (isSearchItem(path)) {
        auto* cell = dynamic_cast<TagSearchFieldCell*>(collection->dequeueReusableCell(kSearchCell, path));
        if (!cell)
            return nullptr;
        cell->field->disconnect(this);
        cell->field->setText(m_searchText);
        if (m_placeholder)
            cell->field->setPlaceholder(*m_placeholder);
        QPointer<platform::TextField> field = cell->field;
        connect(cell->field, &platform::TextField::editingChanged, this, [this, field] {
            if (!field)
                return;
            m_searchText = field->text();
            if (delegate)
                delegate->tagListViewSearch(this, m_searchText);
        });
        return cell;
    }
    auto* cell = dynamic_cast<TagCollectionViewCell*>(collection->dequeueReusableCell(kTagCell, path));
    if (!cell)
        return nullptr;
    const TagViewMode mode = dataSource ? dataSource->tagListViewTagViewModeAt(this, path) : TagViewMode(TagViewMode::labelOnly);
    cell->configure(textAt(path.row), mode, m_tagColor);
    const int row = path.row;
    cell->onRemove = [this, row] {
        if (delegate)
            delegate->tagListViewRemoveTagAtRow(this, row);
    };
    return cell;
}

std::optional<QSizeF> TagListView::sizeForItem(
    platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath& path)
{
    const double available = std::max(40.0, collection->bounds().width() - 20);
    if (isSearchItem(path))
        return QSizeF(std::min(textTagCellWidth, available), defaultCellHeight);
    const TagViewMode mode = dataSource ? dataSource->tagListViewTagViewModeAt(this, path) : TagViewMode(TagViewMode::labelOnly);
    return QSizeF(std::min(TagCollectionViewCell::widthFor(textAt(path.row), mode), available), defaultCellHeight);
}

void TagListView::layoutSubviews()
{
    platform::View::layoutSubviews();
    m_collectionView->setFrame(bounds().adjusted(0, 0, 0, m_separatorHidden ? 0 : -1));
}

void TagListView::draw(QPainter& painter, const QRectF& rect)
{
    platform::View::draw(painter, rect);
    if (!m_separatorHidden)
        painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor(0xdd, 0xe2, 0xe7));
}
