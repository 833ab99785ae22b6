/*
 * Lets the user search by all dates or by a range set on two pickers. Both parts stay on screen,
 * and choose() lays a veil over the one not taken; that veil's visibility also tells whether a
 * choice is already in force. Each appearance loads the pickers from dateRange and makes the
 * matching choice. Submitting checks the pair, keeps it and hands it to the delegate, while
 * dismiss() only closes the screen.
 */
#include "Veltmoor/Search/DateRangeViewController.h"

#include "Veltmoor/Search/RangePickerSupport.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QIcon>

namespace {

// The scene: the all-dates row above the range part (two titled pickers), each with its check box and veil,
// and the submit button at the bottom.
class DateRangeView : public platform::View
{
public:
    // The screen's safe area: the bars above and the home indicator below.
    platform::EdgeInsets safeArea;
    QPointer<platform::Button> allDates;
    QPointer<platform::Label> allDatesTitle;
    QPointer<platform::View> allDatesVeil;
    QPointer<platform::Button> range;
    QPointer<platform::Label> rangeTitle;
    QPointer<platform::Label> startTitle;
    QPointer<platform::Label> endTitle;
    QPointer<platform::DatePicker> start;
    QPointer<platform::DatePicker> end;
    QPointer<platform::View> rangeVeil;
    QPointer<platform::View> submit;

protected:
    void layoutSubviews() override
    {
        const double w = bounds().width();
        const double h = bounds().height() - safeArea.bottom;
        const double safeTop = safeArea.top;
        // A view 390 wide gives a column of 358 starting at 16; one 1024 wide is capped at 520 and
        // starts at 252.
        const double column = std::min(w - 32, 520.0);
        const double left = (w - column) / 2;
        const double rowHeight = 56;
        allDates->setFrame(QRectF(left, safeTop + 16, 32, 32));
        allDatesTitle->setFrame(QRectF(left + 44, safeTop + 16, column - 44, 32));
        // This veil ends at safeTop + 64, exactly where the range veil begins (top - 8), so the
        // two meet without overlapping.
        allDatesVeil->setFrame(QRectF(0, safeTop, w, rowHeight + 8));
        const double top = safeTop + rowHeight + 16;
        range->setFrame(QRectF(left, top, 32, 32));
        rangeTitle->setFrame(QRectF(left + 44, top, column - 44, 32));
        // Splits what is left between the two pickers. With h at 600 and top at 172 it gives (600
        // - 172 - 150) / 2 - 28 = 111; with h at 800 it would be 211 and is capped at 180. The
        // inner floor keeps a short screen from giving a negative height.
        const double pickerHeight = std::min(180.0, std::max(0.0, (h - top - 150) / 2 - 28));
        startTitle->setFrame(QRectF(left, top + 44, column, 22));
        start->setFrame(QRectF(left, top + 68, column, pickerHeight));
        endTitle->setFrame(QRectF(left, top + 76 + pickerHeight, column, 22));
        end->setFrame(QRectF(left, top + 100 + pickerHeight, column, pickerHeight));
        // Ends at h - 78, below the second picker but 16 above the submit button, which therefore
        // stays uncovered whichever part is chosen.
        rangeVeil->setFrame(QRectF(0, top - 8, w, h - top - 70));
        const double size = UIConstants::FloatingButton::Height;
        submit->setFrame(QRectF((w - size) / 2, h - 62, size, size));
    }
};

platform::Label* titleLabel(const QString& text, double size)
{
    auto* label = new platform::Label(text);
    label->setFont(UIFont::semiBoldFont(size));
    label->setTextColor(Constants::Colors::gray96());
    return label;
}

} // namespace

DateRangeViewController::DateRangeViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

DateRangeViewController::~DateRangeViewController() = default;

void DateRangeViewController::loadView()
{
    auto* root = new DateRangeView;
    root->setBackgroundColor(Qt::white);
    setView(root);

    navBarTitleLabel = RangePickerSupport::installTitleLabel(this);
    // Shared by the closures below: a QPointer reads as null once the controller is gone, so a
    // late tap does nothing.
    QPointer<DateRangeViewController> self(this);
    if (DeviceManager::sharedInstance().iPhone()) {
        const QIcon close = RangePickerSupport::icon(QStringLiteral("x"));
        auto* closeItem = new platform::BarButtonItem(close, platform::BarButtonItem::Style::done, [self] {
            if (self)
                self->dismiss();
        });
        platform::Accessibility::setName(closeItem, QStringLiteral("Close"));
        navigationItem()->setLeftBarButtonItem(closeItem);
        // The layout's right item; the phone's code takes it off again.
        navigationItem()->setRightBarButtonItem(
            new platform::BarButtonItem(QStringLiteral("DONE"), platform::BarButtonItem::Style::plain, [self] {
                if (self)
                    self->rangeSubmitted();
            }));
    }

    root->allDates = new platform::Button(platform::Button::Type::custom);
    root->allDatesTitle = titleLabel(QStringLiteral("ALL DATES"), 14);
    root->range = new platform::Button(platform::Button::Type::custom);
    root->rangeTitle = titleLabel(QStringLiteral("CHOOSE DATES"), 14);
    // Each choice's words lie beside its button, not in it.
    platform::Accessibility::setName(root->allDates, root->allDatesTitle->text());
    platform::Accessibility::setName(root->range, root->rangeTitle->text());
    root->startTitle = titleLabel(QStringLiteral("FROM"), 11);
    root->endTitle = titleLabel(QStringLiteral("TO"), 11);
    root->start = new platform::DatePicker;
    root->end = new platform::DatePicker;
    for (auto* picker : { root->start.data(), root->end.data() })
        picker->setMode(platform::DatePicker::Mode::date);
    root->start->setAccessibilityIdentifier(QStringLiteral("rangeMinPicker"));
    root->end->setAccessibilityIdentifier(QStringLiteral("rangeMaxPicker"));
    // The veils start hidden: each appearance then shows the one its choice needs.
    root->allDatesVeil = new platform::View;
    root->rangeVeil = new platform::View;
    for (auto* veil : { root->allDatesVeil.data(), root->rangeVeil.data() }) {
        veil->setBackgroundColor(Qt::white);
        veil->setHidden(true);
    }
    auto* submit = new CircleButton;
    submit->icon = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::Checkmark);
    submit->setAccessibilityIdentifier(QStringLiteral("submitButton"));
    platform::Accessibility::setName(submit, QStringLiteral("Done"));
    submit->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->rangeSubmitted();
    });
    root->submit = submit;
    // The veils come after the controls they cover, since they must lie on top to fade them and
    // catch their taps. The submit button comes last.
    for (QWidget* child :
        std::initializer_list<QWidget*> { root->allDates, root->allDatesTitle, root->range, root->rangeTitle,
            root->startTitle, root->start, root->endTitle, root->end, root->allDatesVeil, root->rangeVeil, submit })
        root->addSubview(child);
    // Tapping a check box chooses its part, like a tap on that part's veil.
    root->allDates->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->shouldSearchByAllDates();
    });
    root->range->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->shouldSearchByDateRange();
    });

    // The configure methods called from viewDidLoad use most of these outlets without a null
    // check, so they are filled before loadView ends.
    rangeMinPicker = root->start;
    rangeMaxPicker = root->end;
    submitButton = submit;
    rangeSelectionOpaqueOverlay = root->rangeVeil;
    allDatesOpaqueOverlay = root->allDatesVeil;
    allDatesButton = root->allDates;
    rangeSelectionButton = root->range;
}

// layoutSubviews works from safeArea, so the insets are passed on before it runs.
void DateRangeViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    if (auto* root = dynamic_cast<DateRangeView*>(view()))
        root->safeArea = safeAreaInsets();
}

void DateRangeViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureNotifications();
    configureNavBar();
    configureSubmitButton();
    configureOverlays();
    configureCheckboxes();
}

void DateRangeViewController::configureNotifications()
{
    // Kept for the screen's life: a closed or destroyed screen hears no more links.
    m_universalLinkObserver = RangePickerSupport::closeOnUniversalLink(this, [this] { dismiss(); });
}

void DateRangeViewController::configureNavBar()
{
    // The phone got its close button in loadView; otherwise the left item is made here, as a back
    // button. Both lead to dismiss().
    if (DeviceManager::sharedInstance().iPhone()) {
        navigationItem()->setRightBarButtonItem(nullptr);
    } else {
        QPointer<DateRangeViewController> self(this);
        const QIcon back = RangePickerSupport::icon(QStringLiteral("chevronLeft"));
        auto* backItem = new platform::BarButtonItem(back, platform::BarButtonItem::Style::done, [self] {
            if (self)
                self->dismiss();
        });
        platform::Accessibility::setName(backItem, QStringLiteral("Back"));
        navigationItem()->setLeftBarButtonItem(backItem);
    }
    // Read once as the view loads, so dateRangeType must be set before then.
    const QString title
        = dateRangeType == DateRangeType::openHouse ? QStringLiteral("Open Houses") : QStringLiteral("Date Range");
    if (navBarTitleLabel) {
        navBarTitleLabel->setText(title.toUpper());
        navBarTitleLabel->sizeToFit();
    }
}

void DateRangeViewController::configureSubmitButton()
{
    UIConstants::FloatingButton::Setup(submitButton);
}

void DateRangeViewController::configureOverlays()
{
    // The veil over the choice not taken takes it at a tap: it says which.
    platform::Accessibility::setName(allDatesOpaqueOverlay, QStringLiteral("ALL DATES"));
    platform::Accessibility::setName(rangeSelectionOpaqueOverlay, QStringLiteral("CHOOSE DATES"));
    QPointer<DateRangeViewController> self(this);
    allDatesOpaqueOverlay->addGestureRecognizer(
        new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
            if (self)
                self->shouldSearchByAllDates();
        }));
    rangeSelectionOpaqueOverlay->addGestureRecognizer(
        new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
            if (self)
                self->shouldSearchByDateRange();
        }));
}

void DateRangeViewController::configureCheckboxes()
{
    const QImage unchecked = UIImage::named(QStringLiteral("contract_button_unchecked")).value_or(QImage());
    const QImage checked = UIImage::named(QStringLiteral("contract_button_checked")).value_or(QImage());
    for (auto* button : { allDatesButton.data(), rangeSelectionButton.data() }) {
        button->setImage(unchecked, platform::ControlState::normal);
        button->setImage(checked, platform::ControlState::selected);
        // As templates the images take the button's tint, which is how the colours set in choose()
        // reach the check boxes.
        button->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    }
}

// Runs at each appearance, so picker changes that were not submitted give way to the stored range.
void DateRangeViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    configureDateRangePickers();
}

void DateRangeViewController::configureDateRangePickers()
{
    const QDateTime now = platform::Clock::now();
    const platform::Calendar calendar = platform::Calendar::current();
    // An open bound shows today, from its first moment for the start to its last for the end. Left
    // untouched, the two therefore form a valid range of one day.
    rangeMinPicker->setDate(dateRange.min ? *dateRange.min : calendar.startOfDay(now).value_or(now));
    rangeMaxPicker->setDate(dateRange.max ? *dateRange.max : calendar.endOfDay(now).value_or(now));
    // One bound is enough to open on the range part. Submitting from there stores both pickers, so
    // a bound that was open becomes the date its picker shows.
    if (!dateRange.min && !dateRange.max)
        shouldSearchByAllDates();
    else
        shouldSearchByDateRange();
}

void DateRangeViewController::shouldSearchByAllDates(QObject*)
{
    choose(true);
}

void DateRangeViewController::shouldSearchByDateRange(QObject*)
{
    choose(false);
}

// Makes one part active and veils the other. Switching from all dates to a range hides the range
// veil, shows the all-dates one, swaps the check boxes and clears searchByAllDates.
void DateRangeViewController::choose(bool allDates)
{
    // The part chosen loses its veil; the other fades under one that catches taps.
    platform::View* chosenVeil = allDates ? allDatesOpaqueOverlay.data() : rangeSelectionOpaqueOverlay.data();
    platform::View* otherVeil = allDates ? rangeSelectionOpaqueOverlay.data() : allDatesOpaqueOverlay.data();
    // A visible veil over the other part means this choice is already made, so repeating it does
    // not restart the fade. Before the first choice both veils are hidden, and either call goes
    // through.
    if (!otherVeil->isHiddenView())
        return;
    platform::Button* chosenBox = allDates ? allDatesButton.data() : rangeSelectionButton.data();
    platform::Button* otherBox = allDates ? rangeSelectionButton.data() : allDatesButton.data();
    chosenBox->setSelected(true);
    chosenBox->setTintColor(UIConstants::BaseColors::First());
    otherBox->setSelected(false);
    otherBox->setTintColor(Constants::Colors::alabasterColor());
    searchByAllDates = allDates;
    // Made transparent before it is shown, so it fades in from nothing. It is in place to catch
    // taps from here on, not just when the fade ends.
    otherVeil->setAlpha(0);
    otherVeil->setHidden(false);
    // The animation's closures may run after the screen has gone, so they hold the veils weakly.
    QPointer<platform::View> hide = chosenVeil;
    QPointer<platform::View> fadeIn = otherVeil;
    platform::animate(
        0.15,
        [hide, fadeIn] {
            if (hide)
                hide->setAlpha(0);
            if (fadeIn)
                fadeIn->setAlpha(0.75);
        },
        [hide](bool) {
            // The veil must really be hidden, not just transparent: the check at the top reads the
            // hidden state, and choosing the other part goes through only once this has run.
            if (hide)
                hide->setHidden(true);
        });
}

void DateRangeViewController::rangeSubmitted(QObject*)
{
    // The pair is checked before it is kept: a refused submit leaves the range the screen was given.
    DateRange submitted;
    // For all dates both bounds stay empty, which isValid() accepts, so the delegate receives an
    // open range.
    if (!searchByAllDates) {
        submitted.min = rangeMinPicker->date();
        submitted.max = rangeMaxPicker->date();
    }
    if (submitted.isValid()) {
        dateRange = submitted;
        // The screen does not close itself after a submit. Without a delegate the range is only
        // stored.
        if (delegate)
            delegate->dateRangeController(this, dateRange);
        return;
    }
    // Reached only with an end before the start. The screen stays open with the pickers as they
    // are, so the user can correct them.
    present(Constants::Alert(
                QStringLiteral("PLEASE CHOOSE AN END DATE AFTER YOUR START DATE"), QString(), QStringLiteral("OK")),
        DeviceManager::sharedInstance().iPhone());
}

void DateRangeViewController::dismiss(QObject*)
{
    // The observer is dropped before closing, so a link that arrives while the screen is on its
    // way out does not call dismiss() again.
    m_universalLinkObserver = platform::ObserverToken();
    RangePickerSupport::close(this, presentedInModal);
}

void DateRangeViewController::cancel()
{
    dismiss();
}
