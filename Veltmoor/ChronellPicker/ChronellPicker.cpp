/*
 * Runs a date and time panel that slides up over a dimmed screen and deletes itself once
 * dismissed. show() sets the limits and the selection, and configureView() builds the views. A
 * touch on a list goes through chooseRow(), chooseDay() or alignScrollView() into m_components,
 * which commitComponents() turns into m_selectedDate within the limits. resetTime() works the
 * other way, from m_selectedDate back to the components and the lists, so code that sets the date
 * itself calls setSelectedDate() first and resetTime() after it. A changed mode flag or screen
 * size throws the views away and builds them anew.
 */
#include "Veltmoor/ChronellPicker/ChronellPicker.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/ChronellPicker/DateCollectionViewCell.h"
#include "Veltmoor/ChronellPicker/FullDateCollectionViewCell.h"
#include "Veltmoor/ChronellPicker/StepCollectionViewFlowLayout.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QLabel>
#include <QTimer>

using platform::IndexPath;

namespace {

// Cells are registered under these names in configureView() and dequeued under them later, so both
// places have to use the same constants.
const QString timeCell = QStringLiteral("timeCell");
const QString dateCell = QStringLiteral("dateCell");

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QFont lightFont(double size)
{
    return UIFont::named(Constants::Fonts::GloberKernedLight, size).value_or(UIFont::lightFont(size));
}

// The remainder of a division that rounds down, so rows of any copy map onto the same value.
int wrap(int value, int modulus)
{
    // In C++ the remainder takes the sign of the value: -1 % 24 is -1, so adding 24 and reducing
    // again gives 23. A value already in range comes back unchanged: 9 becomes 33, then 9.
    return ((value % modulus) + modulus) % modulus;
}

} // namespace

// No view is made here, because configureView() needs both limits and they are set after
// construction.
ChronellPicker::ChronellPicker(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
    , daysBackgroundColor(Constants::Colors::alabasterColor())
    , timeZone(platform::Calendar::current().timeZoneId())
    , m_selectedDate(platform::Clock::now())
{
}

ChronellPicker::~ChronellPicker()
{
    // The lists go with the panel; they must not call back into a half-destroyed picker.
    for (auto* table : { hourTableView.data(), minuteTableView.data(), amPmTableView.data() }) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    if (dayCollectionView) {
        dayCollectionView->setDataSource(nullptr);
        dayCollectionView->setDelegate(nullptr);
    }
}

// A missing limit falls defaultReachSeconds before or after now, and a missing selection starts at
// the minimum. Limits in the wrong order or a selection outside them are reported, and the picker
// is still built. With no key window it comes back without being added to one. The picker deletes
// itself after its dismissal animation, so a caller that keeps the pointer should hold it weakly.
ChronellPicker* ChronellPicker::show(const std::optional<QDateTime>& selected, const std::optional<QDateTime>& minimum,
    const std::optional<QDateTime>& maximum)
{
    auto* picker = new ChronellPicker(QRectF());
    const QDateTime now = platform::Clock::now();
    picker->minimumDate = minimum.value_or(now.addSecs(-defaultReachSeconds));
    picker->maximumDate = maximum.value_or(now.addSecs(defaultReachSeconds));
    picker->setSelectedDate(selected.value_or(*picker->minimumDate));
    // The limits are the caller's to respect; a development build says which one it broke.
    if (!(*picker->minimumDate < *picker->maximumDate))
        DebugManager::debug(QStringLiteral("Minimum date should be earlier than maximum date"));
    else if (picker->selectedDate() < *picker->minimumDate)
        DebugManager::debug(QStringLiteral("Selected date should be later or equal to minimum date"));
    else if (picker->selectedDate() > *picker->maximumDate)
        DebugManager::debug(QStringLiteral("Selected date should be earlier or equal to maximum date"));
    picker->configureView();
    if (platform::Screen* screen = platform::Screen::main()) {
        if (platform::Window* window = screen->keyWindow()) {
            window->addSubview(picker);
            picker->QWidget::show();
            picker->raise();
        }
    }
    return picker;
}

// ---- properties

void ChronellPicker::setBackgroundViewColor(const std::optional<QColor>& color)
{
    m_backgroundViewColor = color;
    if (m_shadowView)
        m_shadowView->setBackgroundColor(color.value_or(QColor(Qt::transparent)));
}

// Recolours the views that exist and keeps the colour for the next build. List cells are not
// touched here: they take the new colour when they are next filled or, in the time columns, go
// through recolour().
void ChronellPicker::setHighlightColor(const QColor& color)
{
    m_highlightColor = color;
    if (m_todayButton)
        m_todayButton->setTitleColor(color, platform::ControlState::normal);
    if (m_colonLabel1)
        m_colonLabel1->setFontColor(color);
    if (m_colonLabel2)
        m_colonLabel2->setFontColor(color);
}

void ChronellPicker::setDarkColor(const QColor& color)
{
    m_darkColor = color;
    if (m_dateTitleLabel)
        m_dateTitleLabel->setFontColor(color);
    if (m_cancelButton)
        m_cancelButton->setTitleColor(withAlpha(color, 0.5), platform::ControlState::normal);
    if (m_doneButton)
        m_doneButton->setBackgroundColor(color);
    for (auto* rule : { m_borderTopView.data(), m_borderBottomView.data(), m_separatorTopView.data(),
             m_separatorBottomView.data() }) {
        if (rule)
            rule->setBackgroundColor(withAlpha(color, 0.2));
    }
}

// Changes the date and its title but moves no list and checks no limit. commitComponents() uses it
// alone for a date in range, as the lists already show that choice; setToday() has to follow it
// with resetTime().
void ChronellPicker::setSelectedDate(const QDateTime& date)
{
    m_selectedDate = date;
    resetDateTitle();
}

void ChronellPicker::setDateFormat(const QString& format)
{
    m_dateFormat = format;
    resetDateTitle();
}

void ChronellPicker::setCancelButtonTitle(const QString& title)
{
    m_cancelButtonTitle = title;
    if (!m_cancelButton)
        return;
    m_cancelButton->setTitle(title, platform::ControlState::normal);
    const QSizeF fits = m_cancelButton->sizeThatFits(QSizeF(0, 44));
    m_cancelButton->setFrame(QRectF(20, 0, fits.width() + 20, 44));
}

void ChronellPicker::setTodayButtonTitle(const QString& title)
{
    m_todayButtonTitle = title;
    if (!m_todayButton)
        return;
    m_todayButton->setTitle(title, platform::ControlState::normal);
    const QSizeF fits = m_todayButton->sizeThatFits(QSizeF(0, 44));
    const double width = m_contentView ? m_contentView->frame().width() : 0;
    // The button ends 20 points from the right edge: on a panel of 375 points a title 50 wide
    // starts at 305. A new title changes the width, so the left edge has to be worked out again.
    m_todayButton->setFrame(QRectF(width - fits.width() - 20, 0, fits.width(), 44));
}

void ChronellPicker::setDoneButtonTitle(const QString& title)
{
    m_doneButtonTitle = title;
    if (m_doneButton)
        m_doneButton->setTitle(title, platform::ControlState::normal);
}

// A mode flag rebuilds the picker when it changes, and only once it has been built.
void ChronellPicker::setModeFlag(bool& flag, bool value, bool* exclusive)
{
    // Compared before the write, since afterwards the old value is gone. Setting a flag to the
    // value it already has rebuilds nothing.
    const bool changed = value != flag;
    flag = value;
    // The date-only and time-only modes exclude each other.
    if (value && exclusive)
        *exclusive = false;
    // The other flag has been cleared by now, so the build sees one mode: with time-only on,
    // turning date-only on leaves date-only alone and costs a single rebuild.
    if (changed && m_built)
        configureView();
}

void ChronellPicker::setIs12HourFormat(bool value)
{
    setModeFlag(m_is12HourFormat, value);
}

void ChronellPicker::setIsDatePickerOnly(bool value)
{
    setModeFlag(m_isDatePickerOnly, value, &m_isTimePickerOnly);
}

void ChronellPicker::setIsTimePickerOnly(bool value)
{
    setModeFlag(m_isTimePickerOnly, value, &m_isDatePickerOnly);
}

void ChronellPicker::setIncludeMonth(bool value)
{
    setModeFlag(m_includeMonth, value);
}

void ChronellPicker::setComponents(const std::optional<platform::DateComponents>& components)
{
    // The components are composed in `timeZone` (see commitComponents()).
    m_components = components;
}

QSizeF ChronellPicker::screenSize() const
{
    return platform::Device::current().screenSize();
}

void ChronellPicker::layoutSubviews()
{
    if (!didLayoutAtOnce) {
        didLayoutAtOnce = true;
        return;
    }
    // Only a new screen size rebuilds here (the flags rebuild themselves); the passes a build causes do not.
    if (m_building || !m_built)
        return;
    // m_built holds the screen size the views were laid out for. Turning a screen of 375 by 667 to
    // 667 by 375 no longer matches it and rebuilds; another pass at the same size does nothing.
    if (m_built->screen != screenSize())
        configureView();
}

// ---- the build

void ChronellPicker::configureView()
{
    // The limits are dereferenced below for the Today button and the day list, so without both of
    // them nothing is built or replaced.
    if (!minimumDate || !maximumDate)
        return;
    // Framing and adding views can lead back into layoutSubviews(), which returns early while this
    // flag is set. It is cleared at the very end, when m_built matches the new views.
    m_building = true;
    ++m_buildCount;
    // A rebuild replaces the panel and the dimming view alike, so dimming never stacks up.
    for (platform::View* old : { m_contentView.data(), m_shadowView.data() }) {
        if (old) {
            old->removeFromSuperview();
            // Deletion waits for the event loop, so a view whose own event led to the rebuild is
            // not destroyed while its handler is still running.
            old->deleteLater();
        }
    }
    const QSizeF screen = screenSize();
    const double W = screen.width();
    const double H = screen.height();
    setFrame(QRectF(0, 0, W, H));

    m_shadowView = new platform::View(QRectF(0, 0, W, H));
    m_shadowView->setBackgroundColor(m_backgroundViewColor.value_or(QColor(0, 0, 0, 77)));
    QPointer<ChronellPicker> self(this);
    m_shadowView->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer& tap) {
        if (self)
            self->dismissView(&tap);
    }));
    addSubview(m_shadowView);

    // The full and the time-only panel leave the same 122 points between the lower border and the
    // Done button: 330 - 64 - 144 and 230 - 64 - 44. The date-only panel leaves 20, as its time
    // columns are hidden.
    contentHeight = m_isDatePickerOnly ? 228 : m_isTimePickerOnly ? 230 : 330;
    const double C = contentHeight;
    // The panel starts just below the screen, at y = H, and stays hidden until its lists are
    // filled. The animation at the end then moves it up by its own height.
    m_contentView = new platform::View(QRectF(0, H, W, C));
    m_contentView->setBackgroundColor(Qt::white);
    m_contentView->setShadowColor(QColor(0, 0, 0, 77));
    m_contentView->setShadowOffset(QPointF(0, -2));
    m_contentView->setShadowRadius(1.5);
    m_contentView->setShadowOpacity(0.5);
    m_contentView->setHidden(true);
    addSubview(m_contentView);

    auto* titleBar = new platform::View(QRectF(0, 0, W, 44));
    titleBar->setBackgroundColor(Qt::white);
    m_contentView->addSubview(titleBar);
    m_dateTitleLabel = new VeltmoorLabel;
    m_dateTitleLabel->setFrame(QRectF(0, 0, 200, 44));
    m_dateTitleLabel->setFontSize(15);
    m_dateTitleLabel->setFontColor(m_darkColor);
    m_dateTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    // Called after m_contentView is set, because the title is centred on that view's width.
    resetDateTitle();
    titleBar->addSubview(m_dateTitleLabel);

    m_cancelButton = new platform::Button(platform::Button::Type::system);
    m_cancelButton->setTitle(m_cancelButtonTitle, platform::ControlState::normal);
    m_cancelButton->setTitleColor(withAlpha(m_darkColor, 0.5), platform::ControlState::normal);
    m_cancelButton->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::left);
    m_cancelButton->setTitleFont(lightFont(15));
    m_cancelButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control* sender) {
        if (self)
            self->dismissView(sender);
    });
    m_cancelButton->setFrame(QRectF(20, 0, m_cancelButton->sizeThatFits(QSizeF(0, 44)).width(), 44));
    titleBar->addSubview(m_cancelButton);

    m_todayButton = new platform::Button(platform::Button::Type::system);
    m_todayButton->setTitle(m_todayButtonTitle, platform::ControlState::normal);
    m_todayButton->setTitleColor(m_highlightColor, platform::ControlState::normal);
    m_todayButton->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::right);
    m_todayButton->setTitleFont(lightFont(15));
    m_todayButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->setToday();
    });
    const QDateTime now = platform::Clock::now();
    // setToday() takes the current time without looking at the limits, so the button shows just
    // when now lies within them, both ends included.
    m_todayButton->setHidden(*minimumDate > now || *maximumDate < now);
    const double todayWidth = m_todayButton->sizeThatFits(QSizeF(0, 44)).width();
    m_todayButton->setFrame(QRectF(W - todayWidth - 20, 0, todayWidth, 44));
    titleBar->addSubview(m_todayButton);

    auto layout = std::make_unique<StepCollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    layout->setMinimumInteritemSpacing(10);
    layout->setSectionInset(platform::EdgeInsets { 10, 0, 10, 0 });
    layout->setItemSize(QSizeF(75, 80));
    dayCollectionView = new platform::CollectionView(QRectF(0, 44, W, 100), std::move(layout));
    dayCollectionView->setBackgroundColor(daysBackgroundColor);
    // Both cell classes are registered under the same identifier, so cellForItem() need not ask
    // which one is in use.
    if (m_includeMonth)
        dayCollectionView->registerCellClass<FullDateCollectionViewCell>(dateCell);
    else
        dayCollectionView->registerCellClass<DateCollectionViewCell>(dateCell);
    dayCollectionView->setDataSource(this);
    dayCollectionView->setDelegate(this);
    dayCollectionView->setHidden(m_isTimePickerOnly);
    // Insets of half the free width let the first and the last day reach the middle. With W = 375
    // they are 150, and the first cell, centred at 37.5, is in the middle at an offset of 37.5 -
    // 187.5 = -150.
    dayCollectionView->setContentInset(platform::EdgeInsets { 0, (W - 75) / 2, 0, (W - 75) / 2 });
    m_contentView->addSubview(dayCollectionView);

    m_borderTopView = new platform::View(QRectF(0, 44, W, 1));
    m_borderTopView->setHidden(m_isTimePickerOnly);
    // The time part begins here: under the title bar (44) when the days are hidden, otherwise
    // under the 100-point day strip (144). The columns, colons and separators are placed from B.
    const double B = m_isTimePickerOnly ? 44 : 144;
    m_borderBottomView = new platform::View(QRectF(0, B, W, 1));
    for (auto* rule : { m_borderTopView.data(), m_borderBottomView.data() }) {
        rule->setBackgroundColor(withAlpha(m_darkColor, 0.2));
        m_contentView->addSubview(rule);
    }

    // The Done button is 44 points high with 20 free beneath it, hence 64.
    const double D = C - 64;
    m_doneButton = new platform::Button(platform::Button::Type::system);
    m_doneButton->setFrame(QRectF(20, D, W - 40, 44));
    m_doneButton->setTitle(m_doneButtonTitle, platform::ControlState::normal);
    m_doneButton->setTitleColor(Qt::white, platform::ControlState::normal);
    m_doneButton->setBackgroundColor(withAlpha(m_darkColor, 0.7));
    m_doneButton->setTitleFont(UIFont::named(Constants::Fonts::GloberKernedBook, 17).value_or(UIFont::regularFont(17)));
    m_doneButton->setCornerRadius(22);
    m_doneButton->setClipsToBounds(true);
    m_doneButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control* sender) {
        if (self)
            self->dismissView(sender);
    });
    m_contentView->addSubview(m_doneButton);

    // In 12-hour mode the hour and minute columns move 30 points left to make room for AM/PM. With
    // W = 375 the three start at 97.5, 157.5 and 217.5, side by side. With s = 0 the hours and
    // minutes meet at the middle and AM/PM is hidden.
    const double s = m_is12HourFormat ? -30 : 0;
    // With the time shown this is 112 points (266 - 144 - 10 in the full panel), a little over
    // three rows of 36. alignScrollView() relies on that when it looks for the middle row among
    // the second and third visible ones.
    const double T = D - B - 10;
    const bool twelve = m_is12HourFormat && !m_isDatePickerOnly;
    hourTableView = new platform::TableView(QRectF(W / 2 - 60 + s, B + 2, 60, T));
    minuteTableView = new platform::TableView(QRectF(W / 2 + s, B + 2, 60, T));
    amPmTableView = new platform::TableView(QRectF(W / 2 - s, B + 2, 64, T));
    // AM/PM has two rows and no repeated copies, so it takes half a table height of inset above
    // and below to let either row reach the middle.
    amPmTableView->setContentInset(platform::EdgeInsets { T / 2, 0, T / 2, 0 });
    for (auto* table : { hourTableView.data(), minuteTableView.data(), amPmTableView.data() }) {
        table->setRowHeight(36);
        table->setSeparatorsVisible(false);
        table->registerCell(timeCell, [] { return new platform::TableViewCell(timeCell); });
        table->setDataSource(this);
        table->setDelegate(this);
        table->setHidden(table == amPmTableView ? !twelve : m_isDatePickerOnly);
        m_contentView->addSubview(table);
    }

    m_colonLabel1 = new VeltmoorLabel;
    m_colonLabel2 = new VeltmoorLabel;
    for (auto* colon : { m_colonLabel1.data(), m_colonLabel2.data() }) {
        colon->setFrame(QRectF(0, 0, 10, 36));
        colon->setText(QStringLiteral(":"));
        colon->setFontSize(18);
        colon->setFontColor(m_highlightColor);
        colon->setTextAlignment(platform::TextAlignment::Center);
        m_contentView->addSubview(colon);
    }
    m_colonLabel1->setCenter(QPointF(W / 2 + s, B + T / 2));
    m_colonLabel1->setHidden(m_isDatePickerOnly);
    m_colonLabel2->setCenter(QPointF(m_colonLabel1->center().x() + 57, m_colonLabel1->center().y()));
    m_colonLabel2->setHidden(!twelve);

    // The two rules stand one row height apart, 36 points, to frame the chosen row. In 12-hour
    // mode they are 150 long instead of 90, which takes in the AM/PM column.
    m_separatorTopView = new platform::View(QRectF(0, 0, 90 - 2 * s, 1));
    m_separatorTopView->setCenter(QPointF(W / 2, B + 36));
    m_separatorBottomView = new platform::View(QRectF(0, 0, 90 - 2 * s, 1));
    // From where the top rule was placed, not from its frame read back: that one sits on whole pixels,
    // and its half point rounded up would put the bottom rule a point low.
    const double topSeparatorY = B + 36 - m_separatorTopView->frame().height() / 2;
    m_separatorBottomView->setCenter(QPointF(W / 2, topSeparatorY + 36));
    for (auto* rule : { m_separatorTopView.data(), m_separatorBottomView.data() }) {
        rule->setBackgroundColor(withAlpha(m_darkColor, 0.2));
        rule->setHidden(m_isDatePickerOnly);
        m_contentView->addSubview(rule);
    }

    // The strip needs its days before one of them can be scrolled to or selected.
    fillDates(*minimumDate, *maximumDate);
    updateCollectionView(m_selectedDate);
    // fillDates() selects a day just when it equals the selection exactly. The days carry the
    // minimum's time of day, so a selection at 14:00 among days at 09:00 is found here, by
    // calendar day.
    for (int i = 0; i < dates.size(); ++i) {
        if (sameDay(dates.at(i), m_selectedDate)) {
            dayCollectionView->selectItem(
                IndexPath(0, i), true, platform::CollectionView::ScrollPosition::centeredHorizontally);
            break;
        }
    }
    setComponents(calendar.components(platform::Calendar::Year | platform::Calendar::Month | platform::Calendar::Day
            | platform::Calendar::Hour | platform::Calendar::Minute,
        m_selectedDate));
    m_contentView->setHidden(false);
    // The columns load their rows now, so the rows chosen next are not lost to their first load.
    for (auto* table : { hourTableView.data(), minuteTableView.data(), amPmTableView.data() })
        table->layoutIfNeeded();
    resetTime();

    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    QPointer<platform::View> panel = m_contentView;
    const QSizeF size = frame().size();
    // The closure holds the panel weakly and the sizes by value, so it does nothing if a rebuild
    // has deleted this panel in the meantime.
    platform::animateSpring(UIConstants::panelRevealAnimationSpeed * 2, 0, 0.7, 0, options, [panel, size, C] {
        if (panel)
            panel->setFrame(QRectF(0, size.height() - C, size.width(), C));
    });
    // Set last: during a first build an empty m_built keeps setModeFlag() and layoutSubviews()
    // from starting another one.
    m_built = BuildKey { screen, m_is12HourFormat, m_isDatePickerOnly, m_isTimePickerOnly, m_includeMonth };
    m_building = false;
}

void ChronellPicker::setToday()
{
    setSelectedDate(platform::Clock::now());
    resetTime();
}

// ---- days and times

bool ChronellPicker::sameDay(const QDateTime& a, const QDateTime& b) const
{
    // The calendar day as the device shows it (its calendar and zone).
    return a.toLocalTime().date() == b.toLocalTime().date();
}

// Days are counted from fromDate, not from the day before, and keep its time of day: 1 March 09:00
// to 3 March 10:00 gives three entries, each at 09:00. The list stops at the first day past toDate
// or the first one the calendar cannot give, so a fromDate later than toDate leaves it empty.
void ChronellPicker::fillDates(const QDateTime& fromDate, const QDateTime& toDate)
{
    QList<QDateTime> list;
    for (int n = 0;; ++n) {
        const auto date = calendar.dateByAdding(platform::Calendar::Day, n, fromDate);
        if (!date || *date > toDate)
            break;
        list << *date;
    }
    dates = list;
    if (!dayCollectionView)
        return;
    dayCollectionView->reloadData();
    const qsizetype exact = dates.indexOf(m_selectedDate);
    if (exact >= 0)
        dayCollectionView->selectItem(
            IndexPath(0, int(exact)), true, platform::CollectionView::ScrollPosition::centeredHorizontally);
}

// Brings the first entry on the same day as the given date to the middle. A date whose day is not
// in the list leaves the strip as it is.
void ChronellPicker::updateCollectionView(const QDateTime& to)
{
    if (!dayCollectionView)
        return;
    for (int i = 0; i < dates.size(); ++i) {
        if (!sameDay(dates.at(i), to))
            continue;
        const IndexPath path(0, i);
        dayCollectionView->scrollToItem(path, platform::CollectionView::ScrollPosition::centeredHorizontally, true);
        QPointer<platform::CollectionView> strip = dayCollectionView;
        // The selection follows 300 ms after the scroll begins. Meanwhile a rebuild can delete the
        // strip or a refill can shorten it, hence the weak pointer and the count check. With this
        // as its context the timer is dropped if the picker goes first.
        QTimer::singleShot(300, this, [strip, path] {
            if (strip && path.item() < strip->numberOfItems(0))
                strip->selectItem(path, true, platform::CollectionView::ScrollPosition::centeredHorizontally);
        });
        return;
    }
}

// Picks the row in the middle one of three copies. In 24-hour mode hour 9 is row 33, since 33 % 24
// = 9. In 12-hour mode a row shows (row % 12) + 1, so hour 9 is row 20 and hour 15 is row 14,
// which shows 3.
int ChronellPicker::hourRow(int hour) const
{
    if (!m_is12HourFormat)
        return hour + 24;
    int row = hour < 12 ? hour + 11 : hour - 1;
    // Midnight (0 + 11) and noon (12 - 1) both arrive at row 11, which shows 12 but lies in the
    // first copy. Row 23 shows 12 as well and belongs to the middle copy, rows 12 to 23.
    if (row == 11)
        row = 23;
    return row;
}

// Makes the lists follow m_selectedDate. The components are refreshed first, because the rows are
// chosen from them and a later touch replaces just its own part of them. Before the first build it
// goes no further.
void ChronellPicker::resetTime()
{
    setComponents(calendar.components(platform::Calendar::Year | platform::Calendar::Month | platform::Calendar::Day
            | platform::Calendar::Hour | platform::Calendar::Minute,
        m_selectedDate));
    updateCollectionView(m_selectedDate);
    if (!hourTableView)
        return;
    using Position = platform::TableView::ScrollPosition;
    if (const auto hour = m_components->hour) {
        hourTableView->selectRow(IndexPath(0, hourRow(*hour)), true, Position::middle);
        amPmTableView->selectRow(IndexPath(0, *hour >= 12 ? 1 : 0), true, Position::middle);
    }
    // Minute 30 goes to row 90, in the middle copy. Minute 0 takes row 120 and not 60: centred in
    // a table of 112 points, row 60 needs an offset of 60 * 36 + 18 - 56 = 2122, short of the
    // middle third that starts at 2160 and that scrollViewDidScroll() keeps to. Row 120 gives
    // 4282, inside it.
    if (const auto minute = m_components->minute)
        minuteTableView->selectRow(IndexPath(0, *minute == 0 ? 120 : *minute + 60), true, Position::middle);
    for (auto* table : { hourTableView.data(), minuteTableView.data(), amPmTableView.data() })
        recolour(table);
}

// cellForRow() colours a cell when it is filled, so cells already on screen keep their old colour
// when the selection moves. This goes over them and has to be called after a row is selected.
void ChronellPicker::recolour(platform::TableView* table)
{
    const auto chosen = table->indexPathForSelectedRow();
    for (platform::TableViewCell* cell : table->visibleCells()) {
        QLabel* label = cell->textLabel();
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
            chosen && table->indexPathForCell(cell) == chosen ? m_highlightColor : withAlpha(m_darkColor, 0.4));
        label->setPalette(palette);
    }
}

void ChronellPicker::resetDateTitle()
{
    if (!m_dateTitleLabel)
        return;
    platform::DateFormatter formatter;
    formatter.setDateFormat(m_dateFormat);
    m_dateTitleLabel->setText(formatter.string(m_selectedDate));
    // Sized before it is centred, because a new width would shift the centre. 22 is half the
    // height of the title bar.
    m_dateTitleLabel->sizeToFit();
    const double width = m_contentView ? m_contentView->frame().width() : 0;
    m_dateTitleLabel->setCenter(QPointF(width / 2, 22));
}

// Parts that form no date leave the selection as it was. Out of range, the limit is taken and the
// lists have to move with it: with a minimum of 09:30, choosing 08 while the minutes stand at 45
// gives 08:45, so the date becomes 09:30 and resetTime() turns the columns back to 09 and 30.
void ChronellPicker::commitComponents()
{
    if (!m_components)
        return;
    // The parts are read as wall-clock time in timeZone; if no calendar can be had for that
    // identifier, the picker's own calendar is used.
    const platform::Calendar zone = platform::Calendar::withTimeZone(timeZone).value_or(calendar);
    platform::DateComponents parts;
    parts.year = m_components->year;
    parts.month = m_components->month;
    parts.day = m_components->day;
    parts.hour = m_components->hour;
    parts.minute = m_components->minute;
    const auto date = zone.date(parts);
    if (!date)
        return;
    // Both limits hold: a time past the last day's limit comes back to it as one before the first does.
    if (minimumDate && *date < *minimumDate) {
        setSelectedDate(*minimumDate);
        resetTime();
    } else if (maximumDate && *date > *maximumDate) {
        setSelectedDate(*maximumDate);
        resetTime();
    } else {
        setSelectedDate(*date);
    }
}

// Takes a row from a tap or from the end of a scroll, changes the matching part of the components
// and commits. The remaining parts keep their values.
void ChronellPicker::chooseRow(platform::TableView* table, int r)
{
    if (!table || !m_components)
        return;
    table->selectRow(IndexPath(0, r), true, platform::TableView::ScrollPosition::middle);
    recolour(table);
    if (table == hourTableView.data() && !m_is12HourFormat) {
        // Row 33 gives wrap(9, 24) = 9, and rows 9 and 57 in the other copies give 9 too.
        m_components->hour = wrap(r - 24, 24);
    } else if (table == hourTableView.data()) {
        // Row 20 gives wrap(8, 12) + 1 = 9, the hour as shown. The AM/PM row turns it into 0 to
        // 23: 9 becomes 21 with PM, and 12 becomes 0 with AM, while 12 with PM and 9 with AM stay
        // as they are. With neither row selected the shown hour is taken directly.
        const int h = wrap(r - 12, 12) + 1;
        const auto meridiem = amPmTableView ? amPmTableView->indexPathForSelectedRow() : std::nullopt;
        if (meridiem && meridiem->row == 1 && h < 12)
            m_components->hour = h + 12;
        else if (meridiem && meridiem->row == 0 && h == 12)
            m_components->hour = 0;
        else
            m_components->hour = h;
    } else if (table == minuteTableView.data()) {
        m_components->minute = wrap(r - 60, 60);
    } else if (table == amPmTableView.data()) {
        // The hour moves by 12 just when it lies in the other half of the day: 15 becomes 3 on AM,
        // and 3 becomes 15 on PM. Choosing the same half twice therefore shifts nothing.
        if (const auto hour = m_components->hour) {
            if (r == 0 && *hour >= 12)
                m_components->hour = *hour - 12;
            else if (r == 1 && *hour < 12)
                m_components->hour = *hour + 12;
        }
    }
    commitComponents();
}

void ChronellPicker::chooseDay(int item)
{
    if (!m_components || item < 0 || item >= dates.size())
        return;
    // Centring needs the cell's frame. If the strip has no cell for the item it stays where it is,
    // and the day is still taken below.
    if (dayCollectionView) {
        if (platform::CollectionViewCell* cell = dayCollectionView->cellForItem(IndexPath(0, item)))
            dayCollectionView->setContentOffset(
                QPointF(cell->frame().center().x() - dayCollectionView->frame().width() / 2, 0), true);
    }
    const platform::DateComponents day = calendar.components(
        platform::Calendar::Year | platform::Calendar::Month | platform::Calendar::Day, dates.at(item));
    // Hour and minute are left alone, so the chosen time carries over to the new day.
    // commitComponents() then corrects it if it breaks a limit there.
    m_components->year = day.year;
    m_components->month = day.month;
    m_components->day = day.day;
    commitComponents();
}

// ---- the lists

int ChronellPicker::numberOfRows(platform::TableView* table, int)
{
    // Hours and minutes repeat three times (3 * 12, 3 * 24 and 3 * 60 rows), which gives
    // scrollViewDidScroll() a copy on either side to scroll into. hourRow(), resetTime() and
    // chooseRow() are written for these counts and have to change with them.
    if (table == hourTableView.data())
        return m_is12HourFormat ? 36 : 72;
    if (table == amPmTableView.data())
        return 2;
    return 180;
}

platform::TableViewCell* ChronellPicker::cellForRow(platform::TableView* table, const IndexPath& path)
{
    platform::TableViewCell* cell = table->dequeueReusableCell(timeCell, path);
    if (!cell)
        cell = new platform::TableViewCell(timeCell);
    // A chosen row shows no fill: only its text colour tells it.
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    QString text;
    const int r = path.row;
    if (table == hourTableView.data())
        text = QString::asprintf("%02i", m_is12HourFormat ? (r % 12) + 1 : r % 24);
    else if (table == amPmTableView.data())
        text = r == 0 ? QStringLiteral("AM") : QStringLiteral("PM");
    else
        text = QString::asprintf("%02i", r % 60);
    QLabel* label = cell->textLabel();
    label->setText(text);
    // Hours align right and minutes left, so both sit close to the colon between their columns.
    label->setAlignment((table == hourTableView.data() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    label->setFont(lightFont(18));
    // The chosen row shows in the highlight colour, the others faint.
    const bool chosen = table->indexPathForSelectedRow() == path;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, chosen ? m_highlightColor : withAlpha(m_darkColor, 0.4));
    label->setPalette(palette);
    return cell;
}

void ChronellPicker::didSelectRow(platform::TableView* table, const IndexPath& path)
{
    chooseRow(table, path.row);
}

int ChronellPicker::numberOfItems(platform::CollectionView*, int)
{
    return int(dates.size());
}

platform::CollectionViewCell* ChronellPicker::cellForItem(platform::CollectionView* view, const IndexPath& path)
{
    platform::CollectionViewCell* cell = view->dequeueReusableCell(dateCell, path);
    // value() gives an invalid date for an item past the end of the list, where at() would assert.
    const QDateTime date = dates.value(path.item());
    if (auto* day = qobject_cast<DateCollectionViewCell*>(cell))
        day->populateItem(date, m_highlightColor, m_darkColor);
    return cell;
}

void ChronellPicker::didSelectItem(platform::CollectionView*, const IndexPath& path)
{
    chooseDay(path.item());
}

void ChronellPicker::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    // The day strip and the AM/PM column hold a single copy, so they are left to stop at their
    // ends.
    if (scrollView != hourTableView.data() && scrollView != minuteTableView.data())
        return;
    const double third = scrollView->contentSize().height() / 3;
    const int T = int(third);
    // Rows not loaded yet: nothing to recentre on.
    if (T < 1)
        return;
    const double y = scrollView->contentOffset().y();
    if (y >= third && y <= 2 * third)
        return;
    const int Y = int(y);
    // Shifts the list by a whole copy so that the same values stay in view. In 24-hour mode the
    // content is 72 * 36 = 2592 points and one copy 864: an offset of 800 becomes 800 + 864 =
    // 1664, and 1800 becomes 72 + 864 = 936.
    const double moved = wrap(Y, T) + T - (y - Y) - (third - T);
    scrollView->setContentOffset(QPointF(scrollView->contentOffset().x(), moved), false);
}

void ChronellPicker::scrollViewDidEndDecelerating(platform::ScrollView* scrollView)
{
    alignScrollView(scrollView);
}

void ChronellPicker::scrollViewDidEndDragging(platform::ScrollView* scrollView, bool willDecelerate)
{
    // A list that is still moving is left to scrollViewDidEndDecelerating(), or it would be pulled
    // onto a row in mid-flight.
    if (!willDecelerate)
        alignScrollView(scrollView);
}

void ChronellPicker::alignScrollView(platform::ScrollView* scrollView)
{
    if (scrollView == dayCollectionView.data()) {
        // The point is in content coordinates: the middle of the strip plus the distance scrolled,
        // at half its height of 100. It can fall between two cells, and then the day chosen before
        // stands.
        const QPointF point(dayCollectionView->frame().center().x() + dayCollectionView->contentOffset().x(), 50);
        const auto path = dayCollectionView->indexPathForItem(point);
        if (!path)
            return;
        dayCollectionView->selectItem(*path, false, platform::CollectionView::ScrollPosition::top);
        if (platform::CollectionViewCell* cell = dayCollectionView->cellForItem(*path))
            dayCollectionView->setContentOffset(
                QPointF(cell->frame().center().x() - dayCollectionView->frame().width() / 2, 0), false);
        const platform::DateComponents day = calendar.components(
            platform::Calendar::Year | platform::Calendar::Month | platform::Calendar::Day, dates.value(path->item()));
        if (m_components) {
            m_components->year = day.year;
            m_components->month = day.month;
            m_components->day = day.day;
            commitComponents();
        }
        return;
    }
    auto* table = qobject_cast<platform::TableView*>(scrollView);
    if (!table)
        return;
    int r = 0;
    const double offset = table->contentOffset().y();
    if (table == amPmTableView.data()) {
        // With AM in the middle the offset is 18 - 56 = -38, with PM it is 54 - 56 = -2. Half a
        // row, 18, tells them apart: 38 is above it and gives row 0, 2 is not and gives row 1.
        r = -offset > table->rowHeight() / 2 ? 0 : 1;
    } else if (const QList<platform::TableViewCell*> visible = table->visibleCells(); !visible.isEmpty()) {
        const auto first = table->indexPathForCell(visible.first());
        const int f = first ? first->row : 0;
        const double t = table->rectForRow(IndexPath(0, f)).top() + table->rowHeight() / 2 - table->contentInset().top;
        // The middle row is the third visible one once the first is at least half scrolled away,
        // otherwise the second. At an offset of 2130 row 59 is on top (2124 to 2160) and t is
        // 2142, so row 60 is taken; at 2158 it is row 61.
        r = offset >= t ? f + 2 : f + 1;
    }
    table->selectRow(IndexPath(0, r), false, platform::TableView::ScrollPosition::middle);
    // Selecting the row does not change the date; chooseRow() carries it into the components and
    // commits it.
    chooseRow(table, r);
}

void ChronellPicker::dismissView(QObject* sender)
{
    if (!m_contentView)
        return;
    QPointer<ChronellPicker> self(this);
    QPointer<platform::View> panel = m_contentView;
    // Settled before the animation starts. Cancel, a tap on the dimming view and a null sender all
    // differ from the Done button and count as dismissal.
    const bool confirmed = sender && sender == m_doneButton.data();
    const QSizeF size = frame().size();
    const double height = contentHeight;
    platform::animate(
        UIConstants::panelRevealAnimationSpeed * 1.5, 0, platform::AnimationOptions(),
        [panel, size, height] {
            if (panel)
                panel->setFrame(QRectF(0, size.height(), size.width(), height));
        },
        [self, confirmed](bool) {
            // The picker may be gone when the animation ends. Otherwise the handler runs first,
            // while the picker still exists, and removal follows whether or not a handler is set.
            // deleteLater() lets this callback return before the picker is destroyed.
            if (!self)
                return;
            if (confirmed) {
                if (self->completionHandler)
                    self->completionHandler(self->m_selectedDate);
            } else if (self->dismissHandler) {
                self->dismissHandler();
            }
            self->removeFromSuperview();
            self->deleteLater();
        });
}
