// The price and date pickers the form opens from its rows, the width slider's handler and the price
// summary text.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Search/RangeSliderCell.h"
#include "Veltmoor/Search/VLRangeSlider.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegueRegistry.h"

#include <QCoreApplication>

#include <cmath>

namespace {

using K = SearchFormTableViewRowKeys;
using PriceType = PriceRangeViewController::PriceRangeType;

// Names the date picker's segue in the registry, in openPicker and in prepare. The text must stay
// equal to the literal that didSelectRow passes for the open houses row, or the tap would be
// handled as a price picker.
const QString kOpenHousesSegue = QStringLiteral("ShowOpenHousesPicker");

// One formatter serves all calls. It is built on the first call rather than at program start.
ShortCurrencyFormatter& currencyFormatter()
{
    static ShortCurrencyFormatter formatter;
    return formatter;
}

// Nearest multiple of `step`; halfway goes away from zero.
double snapped(double value, double step)
{
    // Steps are counted from zero, not from the slider's lowest value. With a step of 5, 12 gives
    // 2.4 steps, rounds to 2 and returns 10; 12.5 gives 2.5 steps, rounds to 3 and returns 15. The
    // step must not be zero.
    return std::round(value / step) * step;
}

} // namespace

void SearchTableViewController::registerPickerSegues()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    // The open houses segue is registered last, so finding it means the price segues are in place
    // too. Keep it last if more segues are added, or the early return could skip them.
    if (registry.contains(kOpenHousesSegue, this))
        return;
    for (const QString& identifier : PriceRangeSegues()) {
        platform::SegueDefinition price;
        price.kind = platform::SegueKind::presentModally;
        // Each presentation builds a new picker inside its own navigation controller. prepare
        // relies on that wrapping: it looks for the picker as the first controller in the stack.
        price.destination = [] {
            return static_cast<platform::ViewController*>(new platform::NavigationController(new PriceRangeViewController));
        };
        registry.registerSegue<SearchTableViewController>(identifier, price);
    }
    platform::SegueDefinition dates;
    dates.kind = platform::SegueKind::presentModally;
    dates.destination = [] {
        return static_cast<platform::ViewController*>(new platform::NavigationController(new DateRangeViewController));
    };
    registry.registerSegue<SearchTableViewController>(kOpenHousesSegue, dates);
}

// On iPhone the segue builds the picker and prepare fills it. Elsewhere no segue runs, so the same
// setup of bounds, type and delegate is done here by hand before the picker is pushed. A change to
// one path usually needs the same change in the other.
void SearchTableViewController::openPicker(const QString& segueIdentifier)
{
    if (DeviceManager::sharedInstance().iPhone()) {
        performSegue(segueIdentifier);
        return;
    }
    platform::NavigationController* navigation = navigationController();
    if (segueIdentifier == kOpenHousesSegue) {
        DateRangeViewController* picker = Storyboard::Instantiate::iPadDateRangeVC();
        if (!picker)
            return;
        // The picker is pushed onto this form's own stack, not presented, and has to be told so.
        picker->presentedInModal = false;
        setDateBoundsFor(picker);
        picker->delegate = this;
        picker->dateRangeType = DateRangeType::openHouse;
        // Without a navigation controller nobody takes over the new picker, so it is deleted here
        // instead of leaking.
        if (navigation)
            navigation->pushViewController(picker, false);
        else
            delete picker;
        return;
    }
    // Any identifier other than open houses is taken as a price picker; the bounds call below
    // sorts out which one.
    PriceRangeViewController* picker = Storyboard::Instantiate::iPadPriceRangeVC();
    if (!picker)
        return;
    picker->presentedInModal = false;
    setPriceRangeBoundsForPriceRangeViewController(picker, segueIdentifier);
    picker->priceRangeDelegate = this;
    if (navigation)
        navigation->pushViewController(picker, false);
    else
        delete picker;
}

void SearchTableViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    VeltmoorViewController::prepare(segue, sender);
    const QString identifier = segue.identifier();
    auto* navigation = dynamic_cast<platform::NavigationController*>(segue.destination());
    // An empty stack or another kind of destination gives null here. The casts below then yield
    // null as well, and the picker setup is skipped.
    platform::ViewController* first
        = navigation && !navigation->viewControllers().isEmpty() ? navigation->viewControllers().first() : nullptr;
    if (PriceRangeSegues().contains(identifier)) {
        if (auto* picker = dynamic_cast<PriceRangeViewController*>(first)) {
            setPriceRangeBoundsForPriceRangeViewController(picker, identifier);
            picker->priceRangeDelegate = this;
        }
    } else if (identifier == kOpenHousesSegue) {
        if (auto* picker = dynamic_cast<DateRangeViewController*>(first)) {
            picker->delegate = this;
            picker->dateRangeType = DateRangeType::openHouse;
            setDateBoundsFor(picker);
        }
    }
}

// Serves both the segue path and the pushed path. Without a search it starts a fetch and returns,
// leaving the picker's bounds and type as they were; nothing here fills them in once the fetch
// ends.
void SearchTableViewController::setPriceRangeBoundsForPriceRangeViewController(
    PriceRangeViewController* controller, const std::optional<QString>& segueIdentifier)
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return;
    }
    if (!controller || !segueIdentifier)
        return;
    // A missing range clears both ends, so a picker does not keep older bounds. The type goes in
    // together with them, because priceRangeController later reads it back to learn which range
    // was picked.
    auto give = [controller](const std::optional<VLRange<qint64>>& range, PriceType type) {
        controller->min = range ? range->min : std::nullopt;
        controller->max = range ? range->max : std::nullopt;
        controller->priceRangeType = type;
    };
    if (*segueIdentifier == QStringLiteral("ShowAskingPrice"))
        give(search->askingPriceRange(), PriceType::askingPrice);
    else if (*segueIdentifier == QStringLiteral("ShowAskingPriceBedroom"))
        give(search->askingPriceBedroom(), PriceType::askingPriceBedroom);
    else if (*segueIdentifier == QStringLiteral("ShowAskingPriceSqFt"))
        give(search->askingPriceSqFt(), PriceType::askingPriceSqFt);
    else if (*segueIdentifier == QStringLiteral("ShowMonthlies"))
        give(search->monthlies(), PriceType::monthlies);
}

// Without a search or a picker, the picker's dateRange keeps the value it had.
void SearchTableViewController::setDateBoundsFor(DateRangeViewController* dateRangeViewController)
{
    if (const std::shared_ptr<SearchModel> search = m_viewModel.searchModel(); search && dateRangeViewController)
        dateRangeViewController->dateRange = search->openHouseRange();
}

// The picker's type decides which range is stored and which row is redrawn. When there is no
// search, nothing is stored, the whole table reloads and the picker still closes.
void SearchTableViewController::priceRangeController(
    PriceRangeViewController* controller, const VLRange<qint64>& didSelectRange)
{
    std::optional<K> row;
    if (const std::shared_ptr<SearchModel> search = m_viewModel.searchModel()) {
        const std::optional<PriceType> type = controller ? controller->priceRangeType : std::nullopt;
        if (type == PriceType::askingPriceSqFt) {
            // The range is in the search before the column is marked and the row reloads, so the
            // redraw can show the new value.
            search->setAskingPriceSqFt(didSelectRange);
            searchWasModified(Column::AskingPricePerSF);
            row = K::kAskingPriceSqFeetRatioRow;
        } else if (type == PriceType::monthlies) {
            search->setMonthlies(didSelectRange);
            searchWasModified(Column::Monthlies);
            row = K::kMonthliesRow;
        } else {
            return;
        }
    }
    if (row)
        reloadRow(*row, platform::TableView::RowAnimation::none);
    else
        m_tableView->reloadData();
    closePicker();
}

// Finds the row through the slider's tag, which therefore has to hold the row number. While no
// search is loaded, the move only starts a fetch, and neither the labels nor the search change.
void SearchTableViewController::handleSliderChanged(VLRangeSlider* slider)
{
    if (!m_viewModel.searchModel()) {
        fetchSearchModel();
        return;
    }
    if (!slider)
        return;
    applySlider(slider, qobject_cast<RangeSliderCell*>(m_tableView->cellForRow(platform::IndexPath(0, slider->tag()))));
}

void SearchTableViewController::handleSqFeetChangedChanged(VLRangeSlider* slider)
{
    if (!m_viewModel.searchModel()) {
        fetchSearchModel();
        return;
    }
    // This slider's row is found from its place in the table instead of its tag. The key check
    // then makes sure the row is the square feet one before the slider is given that filter.
    const std::optional<platform::IndexPath> path = TableViewExtension::indexPathForControl(m_tableView, slider);
    if (!slider || !path || key(path->row) != K::kSqFeetRangeRow)
        return;
    // applySlider takes step, end texts and column from rangeType, so it has to be set before the
    // call.
    slider->rangeType = SearchModel::RangeFilter::sqft;
    applySlider(slider, qobject_cast<RangeSliderCell*>(m_tableView->cellForRow(*path)));
}

// Turns the knob positions into label texts and, for width and sqft, into a stored range. Other
// filters get their labels written, but nothing is stored and no column is marked. A null cell,
// such as a failed cast in the handlers, ends it at once.
void SearchTableViewController::applySlider(VLRangeSlider* slider, RangeSliderCell* cell)
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!cell || !search)
        return;
    const SearchModel::RangeFilter filter = slider->rangeType;
    const double step = filter.snapValue();
    const double lowest = cell->rangeSlider->absoluteMinimumValue();
    const double highest = cell->rangeSlider->absoluteMaximumValue();
    const std::optional<double> rawMin = slider->currentMinimumValue();
    const std::optional<double> rawMax = slider->currentMaximumValue();
    // The labels' end texts mean no bound, and the search stores none there, so it never narrows beyond
    // what the labels say.
    const bool minAtEnd = !rawMin || *rawMin < lowest + step;
    // The two ends are judged differently. With a lowest of 0, a highest of 100 and a step of 5, a
    // lower knob at 4.9 still means no minimum and one at 5 sets a minimum of 5, while the upper
    // knob means no maximum only from 100 on.
    const bool maxAtEnd = !rawMax || *rawMax >= highest;
    const double shownMin = rawMin ? snapped(*rawMin, step) : lowest;
    const double shownMax = rawMax ? snapped(*rawMax, step) : highest;
    const bool whole = filter.dataType() == SearchModel::RangeFilter::DataType::integer;

    bool changed = false;
    if (filter == SearchModel::RangeFilter::width || filter == SearchModel::RangeFilter::sqft) {
        // An end without a bound is stored as nullopt, not as the slider's limit. The cast to
        // qint64 drops any fraction left after snapping.
        const VLRange<qint64> range(minAtEnd ? std::nullopt : std::optional<qint64>(qint64(shownMin)),
            maxAtEnd ? std::nullopt : std::optional<qint64>(qint64(shownMax)));
        const std::optional<VLRange<qint64>> stored = search->valueFor<qint64>(filter);
        const bool storedEmpty = !stored || (!stored->min && !stored->max);
        // No stored range counts as equal to a range with both ends open, so a slider resting at
        // its ends does not mark the search.
        const bool same = stored ? stored->min == range.min && stored->max == range.max
                                 : !range.min && !range.max;
        // Showing the row sets the knobs from the search: only a real move records a change.
        changed = !same && !(storedEmpty && !range.min && !range.max);
        if (changed)
            search->setRange(filter, range);
    }

    SimpleDecimalFormatter formatter;
    // An open end shows the filter's text in light gray, a real bound its number in black. The
    // color is set on both paths because the label keeps what an earlier call gave it.
    auto write = [&](platform::Label* label, bool atEnd, double shown, const QString& endText) {
        if (atEnd) {
            UILabelExtension::setScaledText(label, endText);
            label->setTextColor(Qt::lightGray);
            return;
        }
        label->setText(formatter.string(whole ? double(qint64(shown)) : shown).value_or(QString()));
        label->setTextColor(Qt::black);
    };
    write(cell->minLabel, minAtEnd, shownMin, filter.minText());
    // The identifier is read back from the label, so it has to follow the write above to carry the
    // new text.
    slider->minKnobImageView()->setAccessibilityIdentifier(QStringLiteral("slider min: ") + cell->minLabel->text());
    write(cell->maxLabel, maxAtEnd, shownMax, filter.maxText());
    slider->maxKnobImageView()->setAccessibilityIdentifier(QStringLiteral("slider max: ") + cell->maxLabel->text());
    if (changed)
        searchWasModified(filter.column());
}

// A bound equal to the picker's own limit counts as not set. If only the maximum differs, the text
// starts with "Up to "; if only the minimum does, it ends with " and up"; if both do, the two
// amounts are joined by a dash; if neither does, it is the translated "Any" in capitals.
QString SearchTableViewController::produceInfoText(const VLRange<qint64>& priceRange) const
{
    const bool lower = priceRange.min != PriceRangeViewController::minPrice;
    const bool upper = priceRange.max != PriceRangeViewController::maxPrice;
    auto text = [](const std::optional<qint64>& value) {
        return currencyFormatter().string(double(value.value_or(0))).value_or(QString());
    };
    if (!lower && upper)
        return QStringLiteral("Up to ") + text(priceRange.max);
    if (lower && !upper)
        return text(priceRange.min) + QStringLiteral(" and up");
    if (lower && upper)
        return text(priceRange.min) + QStringLiteral(" \u2014 ") + text(priceRange.max);
    return QCoreApplication::translate("Localizable", "Any").toUpper();
}
