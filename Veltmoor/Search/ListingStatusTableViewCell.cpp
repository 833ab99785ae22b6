#include "Veltmoor/Search/ListingStatusTableViewCell.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "VeltmoorUtils/Extension/StringValidation.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/TextField.h"

#include <QPointer>

namespace {

constexpr double kDateBandHeight = 70;

QStringList textsOf(ListingSelectionView* view, ListingSelectionViewDataSource* source)
{
    QStringList texts;
    const int count = source->numberOfItems(view);
    for (int i = 0; i < count; ++i)
        texts.append(source->listingSelectionViewTextAt(view, platform::IndexPath(0, i)));
    return texts;
}

} // namespace

ListingStatusTableViewCell::ListingStatusTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    m_container = new platform::View(QRectF(0, 0, 335, 300), contentView());
    m_container->setBackgroundColor(Qt::white);
    m_statusView = new ListingSelectionView(QRectF(0, 0, 335, 80), m_container);
    m_statusView->setTag(listingStatusViewTag);
    m_minMaxView = new MinMaxView(QRectF(0, 80, 335, kDateBandHeight), m_container);
    m_minMaxView->delegate = this;
    // The date fields stand alone in their band, in its middle, with no title or separator of their own.
    m_minMaxView->hideTitle();
    m_minMaxView->centersFieldsVertically = true;
    m_minMaxView->setBackgroundColor(Qt::white);
    m_minMaxView->setMinPlaceholder(QStringLiteral("From"));
    m_minMaxView->setMaxPlaceholder(QStringLiteral("To"));
    m_minMaxView->setInputType(InputType::date);
    m_minMaxView->setViewStyle(ViewStyle::large);
    if (m_minMaxView->bottomSeparatorView)
        m_minMaxView->bottomSeparatorView->setHidden(true);
    m_minMaxView->minTextField->setAccessibilityIdentifier(QStringLiteral("Listing Activity Minimum Value Input"));
    m_minMaxView->maxTextField->setAccessibilityIdentifier(QStringLiteral("Listing Activity Maximum Value Input"));
    m_activityView = new ListingSelectionView(QRectF(0, 150, 335, 80), m_container);
    m_activityView->setTag(listingActivityViewTag);
    for (ListingSelectionView* grid : { m_statusView, m_activityView }) {
        grid->dataSource = this;
        grid->delegate = this;
        grid->baseDelegate = this;
    }
    // The statuses keep the grid's bottom spacing between them and the date fields; the activity grid ends
    // the row, whose own padding follows it.
    m_statusView->setupSubview(baseViewBottomSpacing);
    m_activityView->setupSubview(0);
    viewSource = this;
}

void ListingStatusTableViewCell::reloadData()
{
    m_statusView->reloadData();
    m_activityView->reloadData();
    setNeedsLayout();
}

double ListingStatusTableViewCell::viewHeight(
    double viewWidth, const QStringList& statusStrings, const QStringList& activityStrings)
{
    const QFont font = UIFont::semiBoldFont(12);
    return titleViewHeight
        + ListingSelectionView::viewHeight(viewWidth, statusStrings, font, BaseSearchTableViewCell::buttonWidthRatio)
        + kDateBandHeight
        + ListingSelectionView::viewHeight(viewWidth, activityStrings, font, BaseSearchTableViewCell::buttonWidthRatio);
}

double ListingStatusTableViewCell::gridHeight(ListingSelectionView* view, int)
{
    return ListingSelectionView::viewHeight(m_container->frame().width(), textsOf(view, this), UIFont::semiBoldFont(12),
        BaseSearchTableViewCell::buttonWidthRatio);
}

void ListingStatusTableViewCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    const double width = m_container->frame().width();
    const double statusHeight = gridHeight(m_statusView, 0);
    m_statusView->setFrame(QRectF(0, 0, width, statusHeight));
    m_minMaxView->setFrame(QRectF(0, statusHeight, width, kDateBandHeight));
    m_activityView->setFrame(QRectF(0, statusHeight + kDateBandHeight, width, gridHeight(m_activityView, 0)));
}

void ListingStatusTableViewCell::requestDate(bool isMinimum)
{
    if (!delegate)
        return;
    QPointer<ListingStatusTableViewCell> self(this);
    delegate->listingStatusTableViewCellRequiresDate(
        this,
        [self](const std::optional<QDateTime>& date, bool minimum) {
            if (!self)
                return;
            const QString text = date ? Constants::Date::Formatter().standardStringFrom(*date) : QString();
            if (minimum)
                self->m_minMaxView->setMin(text);
            else
                self->m_minMaxView->setMax(text);
            if (self->delegate)
                self->delegate->listingStatusTableViewCellDidSetDate(self, date, minimum);
        },
        isMinimum);
}

void ListingStatusTableViewCell::minMaxView(const std::optional<QString>& min, const std::optional<QString>& max)
{
    // A typed date counts once it reads whole; the fields report one side at a time, the minimum first.
    if (min) {
        if (const std::optional<QDateTime> date = StringExtension::date(*min)) {
            if (delegate)
                delegate->listingStatusTableViewCellDidSetDate(this, date, true);
            return;
        }
    }
    if (max) {
        if (const std::optional<QDateTime> date = StringExtension::date(*max)) {
            if (delegate)
                delegate->listingStatusTableViewCellDidSetDate(this, date, false);
        }
    }
}

QString ListingStatusTableViewCell::accessibilityPrefixTitle(BaseView* view)
{
    if (view && view->tag() == listingStatusViewTag)
        return QStringLiteral("Listing Status");
    if (view && view->tag() == listingActivityViewTag)
        return QStringLiteral("Listing Activity");
    return {};
}

int ListingStatusTableViewCell::numberOfItems(ListingSelectionView* view)
{
    if (!delegate)
        return 0;
    return view == m_statusView ? delegate->numberOfStatuses(this) : delegate->numberOfActivityTypes(this);
}

QString ListingStatusTableViewCell::listingSelectionViewTextAt(
    ListingSelectionView* view, const platform::IndexPath& path)
{
    if (!delegate)
        return {};
    return view == m_statusView ? delegate->listingStatusTableViewCellStatusAt(this, path)
                                : delegate->listingStatusTableViewCellActivityTypeAt(this, path);
}

bool ListingStatusTableViewCell::listingSelectionViewIsItemSelectedAt(
    ListingSelectionView* view, const platform::IndexPath& path)
{
    if (!delegate)
        return false;
    return view == m_statusView ? delegate->listingStatusTableViewCellShouldDisplayVisibleListingStatusAt(this, path)
                                : delegate->listingStatusTableViewCellShouldDisplayActivityTypeAt(this, path);
}

bool ListingStatusTableViewCell::listingSelectionViewShouldSelect(
    ListingSelectionView* view, const platform::IndexPath& path, bool toState)
{
    if (!delegate)
        return false;
    if (view == m_statusView)
        delegate->listingStatusTableViewCellDidSetListingStatusAt(this, path, toState);
    else
        delegate->listingStatusTableViewCellDidSetActivityTypeAt(this, path, toState);
    return true;
}
