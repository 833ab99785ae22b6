#include "Veltmoor/Search/PriceRangeViewController.h"

#include "Veltmoor/Search/RangePickerSupport.h"

#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/BuildSettings.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"

#include "platform/core/Localization.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QIcon>
#include <QPainter>

namespace {

struct Segment
{
    qint64 from;
    qint64 to;
    qint64 step;
    bool inclusive;
};

QStringList ladder(std::initializer_list<Segment> segments)
{
    QStringList list;
    for (const Segment& s : segments) {
        for (qint64 v = s.from; s.inclusive ? v <= s.to : v < s.to; v += s.step)
            list << QString::number(v);
    }
    return list;
}

std::optional<qint64> parse(const QString& entry)
{
    bool ok = false;
    const qint64 value = entry.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The help icon: a ringed question mark, drawn as a template so tinting colours it.
QImage questionMark()
{
    QImage image(QSize(56, 56), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawEllipse(QRectF(2, 2, 24, 24));
    QFont font = UIFont::semiBoldFont(16);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// The scene's own controls that the code does not reach by outlet.
class PriceRangeView : public platform::View
{
public:
    // The screen's safe area: the bars above and the home indicator below.
    platform::EdgeInsets safeArea;
    QPointer<platform::PickerView> minimum;
    QPointer<platform::PickerView> maximum;
    QPointer<platform::Label> minimumTitle;
    QPointer<platform::Label> maximumTitle;
    QPointer<platform::Button> resetButton;
    QPointer<platform::ImageView> question;
    QPointer<platform::View> button;

protected:
    void layoutSubviews() override
    {
        const double w = bounds().width();
        const double h = bounds().height() - safeArea.bottom;
        const double safeTop = safeArea.top;
        const double wheelHeight = std::min(380.0, std::max(0.0, h - safeTop - 160));
        const double columns = std::min(w, 700.0);
        const double left = (w - columns) / 2;
        const double top = safeTop + 48;
        if (minimumTitle)
            minimumTitle->setFrame(QRectF(left, top - 32, columns / 2, 24));
        if (maximumTitle)
            maximumTitle->setFrame(QRectF(left + columns / 2, top - 32, columns / 2, 24));
        if (minimum)
            minimum->setFrame(QRectF(left + 8, top, columns / 2 - 16, wheelHeight));
        if (maximum)
            maximum->setFrame(QRectF(left + columns / 2 + 8, top, columns / 2 - 16, wheelHeight));
        if (question)
            question->setFrame(QRectF(w - 44, safeTop + 8, 28, 28));
        if (resetButton)
            resetButton->setFrame(QRectF(16, h - 70, 80, 36));
        if (button) {
            const double size = UIConstants::FloatingButton::Height;
            button->setFrame(QRectF((w - size) / 2, h - 70, size, size));
        }
    }
};

} // namespace

const platform::TextAttributes& PriceRangeViewController::attrs()
{
    static const platform::TextAttributes attributes = [] {
        platform::TextAttributes a;
        a.font = UIFont::named(Constants::Fonts::GloberKernedLight, 36).value_or(UIFont::lightFont(36));
        a.kern = 1.6;
        return a;
    }();
    return attributes;
}

QString PriceRangeViewController::selvoPriceHelpUrl()
{
    return BuildSettings::setting(QStringLiteral("SelvoPriceHelpURL"), "VELTMOOR_SELVOPRICE_HELP_URL");
}

PriceRangeViewController::PriceRangeViewController(QObject* parent)
    : BaseViewController(parent)
    , m_currencyFormatter(std::make_unique<FullCurrencyFormatter>())
{
}

PriceRangeViewController::~PriceRangeViewController() = default;

// ---- ladders

const QStringList& PriceRangeViewController::absolutePrices()
{
    if (!m_absolutePrices)
        m_absolutePrices = ladder({ { 250'000, 2'500'000, 250'000, false }, { 2'500'000, 5'000'000, 500'000, false },
            { 5'000'000, 10'000'000, 1'000'000, false }, { 10'000'000, 20'000'000, 2'000'000, false },
            { 20'000'000, 50'000'000, 5'000'000, true } });
    return *m_absolutePrices;
}

const QStringList& PriceRangeViewController::perBed()
{
    if (!m_perBed)
        m_perBed = ladder({ { 250'000, 2'000'000, 250'000, false }, { 2'000'000, 7'000'000, 500'000, true } });
    return *m_perBed;
}

const QStringList& PriceRangeViewController::perSqFt()
{
    if (!m_perSqFt)
        m_perSqFt = ladder({ { 500, 1'500, 100, false }, { 1'500, 2'500, 250, false }, { 2'500, 5'000, 500, true } });
    return *m_perSqFt;
}

const QStringList& PriceRangeViewController::monthlies()
{
    if (!m_monthlies)
        m_monthlies
            = ladder({ { 500, 3'000, 250, false }, { 3'000, 5'000, 500, false }, { 5'000, 10'000, 1'000, true } });
    return *m_monthlies;
}

int PriceRangeViewController::findIndex(const QStringList& L, qint64 v, MinMax minmax) const
{
    const int n = int(L.size());
    if (n == 0)
        return 0;
    if (minmax == MinMax::max) {
        if (const auto first = parse(L.first()); first && v < *first)
            return 0;
        for (int i = 0; i < n - 1; ++i) {
            const auto a = parse(L.at(i));
            const auto b = parse(L.at(i + 1));
            if (a && b && between(v, *a, *b))
                return i;
        }
        return n - 1;
    }
    if (const auto last = parse(L.last()); last && v >= *last)
        return n;
    for (int i = 1; i < n; ++i) {
        const auto a = parse(L.at(i - 1));
        const auto b = parse(L.at(i));
        if (a && b && between(v, *a, *b))
            return i;
    }
    return 0;
}

int PriceRangeViewController::minimumRow() const
{
    if (!prices || !min || *min == minPrice || *min == std::numeric_limits<qint64>::min())
        return 0;
    return findIndex(*prices, *min, MinMax::min);
}

int PriceRangeViewController::maximumRow() const
{
    const int n = prices ? int(prices->size()) : 0;
    if (!prices || !max || *max == maxForType || *max == std::numeric_limits<qint64>::max())
        return n;
    return findIndex(*prices, *max, MinMax::max);
}

bool PriceRangeViewController::acceptsRows(int r, int s) const
{
    return r <= s + 1;
}

qint64 PriceRangeViewController::minimumForRow(int r) const
{
    if (r <= 0 || !prices || r - 1 >= prices->size())
        return minPrice;
    return parse(prices->at(r - 1)).value_or(minPrice);
}

qint64 PriceRangeViewController::maximumForRow(int s) const
{
    if (!prices || s < 0 || s >= prices->size())
        return maxForType;
    return parse(prices->at(s)).value_or(maxForType);
}

QString PriceRangeViewController::rowText(int row, MinMax wheel) const
{
    if (!prices)
        return QString();
    const int n = int(prices->size());
    if (wheel == MinMax::min && row == 0)
        return platform::localized(QStringLiteral("No Minimum"));
    if (wheel == MinMax::max && row == n)
        return platform::localized(QStringLiteral("No Maximum"));
    const int index = wheel == MinMax::min ? row - 1 : row;
    if (index < 0 || index >= n)
        return QString();
    const auto value = parse(prices->at(index));
    return value ? m_currencyFormatter->string(double(*value)).value_or(QString()) : QString();
}

// ---- wheels

int PriceRangeViewController::numberOfRows(platform::PickerView*, int)
{
    return prices ? int(prices->size()) + 1 : 0;
}

std::optional<platform::AttributedString> PriceRangeViewController::attributedTitleForRow(
    platform::PickerView* picker, int row, int)
{
    const MinMax wheel = picker == minimumPricePicker.data() ? MinMax::min : MinMax::max;
    return platform::AttributedString(rowText(row, wheel), attrs());
}

// ---- screen

void PriceRangeViewController::loadView()
{
    auto* root = new PriceRangeView;
    root->setBackgroundColor(Qt::white);
    setView(root);
    const bool phone = DeviceManager::sharedInstance().iPhone();

    navBarTitleLabel = RangePickerSupport::installTitleLabel(this);

    QPointer<PriceRangeViewController> self(this);
    if (phone) {
        auto* close = new platform::BarButtonItem(
            RangePickerSupport::icon(QStringLiteral("x")), platform::BarButtonItem::Style::done, [self] {
                if (self)
                    self->dismiss();
            });
        platform::Accessibility::setName(close, QStringLiteral("Close"));
        navigationItem()->setLeftBarButtonItem(close);
        auto* help = new platform::BarButtonItem(QStringLiteral("?"), platform::BarButtonItem::Style::plain, [self] {
            if (self)
                self->whatButtonTapped();
        });
        platform::Accessibility::setName(help, QStringLiteral("Help"));
        navBarRightBarButtonItem = help;
        navigationItem()->setRightBarButtonItem(help);
        auto* resetButton = new platform::Button(QStringLiteral("RESET"));
        resetButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
            if (self)
                self->reset();
        });
        root->resetButton = resetButton;
        root->addSubview(resetButton);
    } else {
        auto* resetItem
            = new platform::BarButtonItem(QStringLiteral("RESET"), platform::BarButtonItem::Style::plain, [self] {
                  if (self)
                      self->reset();
              });
        navBarRightBarButtonItem = resetItem;
        navigationItem()->setRightBarButtonItem(resetItem);
    }

    for (const auto& [text, slot] : { std::pair { QStringLiteral("MIN"), &root->minimumTitle },
             std::pair { QStringLiteral("MAX"), &root->maximumTitle } }) {
        auto* label = new platform::Label(text);
        label->setFont(UIFont::semiBoldFont(12));
        label->setTextColor(Constants::Colors::gray96());
        label->setTextAlignment(platform::TextAlignment::Center);
        *slot = label;
        root->addSubview(label);
    }
    auto* minimum = new platform::PickerView;
    auto* maximum = new platform::PickerView;
    minimum->setAccessibilityIdentifier(QStringLiteral("minimumPricePicker"));
    maximum->setAccessibilityIdentifier(QStringLiteral("maximumPricePicker"));
    for (auto* picker : { minimum, maximum }) {
        picker->setDataSource(this);
        picker->setDelegate(this);
        root->addSubview(picker);
    }
    minimumPricePicker = minimum;
    maximumPricePicker = maximum;
    root->minimum = minimum;
    root->maximum = maximum;

    auto* question = new platform::ImageView(questionMark());
    question->setHidden(true);
    question->setUserInteractionEnabled(true);
    questionIcon = question;
    root->question = question;
    root->addSubview(question);

    auto* button = new CircleButton;
    button->icon = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::Checkmark);
    button->setAccessibilityIdentifier(QStringLiteral("setRangeButton"));
    platform::Accessibility::setName(button, QStringLiteral("Done"));
    button->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->done();
    });
    setRangeButton = button;
    root->button = button;
    root->addSubview(button);
}

void PriceRangeViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (auto* root = dynamic_cast<PriceRangeView*>(view()))
        root->safeArea = safeAreaInsets();
}

void PriceRangeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    AuthScreenStyle::leaveNavigationBreadcrumb(this);
    configureNavBar();
    configureNotifications();
    configureRangeButton();
}

void PriceRangeViewController::configureNavBar()
{
    QPointer<platform::BarButtonItem> held = navBarRightBarButtonItem;
    // Held by the screen for the length of this call: taking it off the bar must not destroy it.
    if (held)
        held->setParent(this);
    const bool phone = DeviceManager::sharedInstance().iPhone();
    if (phone) {
        navigationItem()->setRightBarButtonItem(nullptr);
    } else {
        if (platform::BarButtonItem* right = navigationItem()->rightBarButtonItem()) {
            platform::TextAttributes a;
            a.font = UIFont::named(Constants::Fonts::GloberKernedBook, 10).value_or(UIFont::regularFont(10));
            a.foregroundColor = Constants::Colors::amenityNo();
            a.baselineOffset = -1;
            right->setTitleTextAttributes(a, platform::ControlState::normal);
        }
        QPointer<PriceRangeViewController> self(this);
        auto* back = new platform::BarButtonItem(
            RangePickerSupport::icon(QStringLiteral("chevronLeft")), platform::BarButtonItem::Style::done, [self] {
                if (self)
                    self->dismiss();
            });
        platform::Accessibility::setName(back, QStringLiteral("Back"));
        navigationItem()->setLeftBarButtonItem(back);
    }
    QString title;
    if (priceRangeType) {
        switch (*priceRangeType) {
        case PriceRangeType::askingPrice:
            title = platform::localized(QStringLiteral("Asking Price"));
            prices = absolutePrices();
            break;
        case PriceRangeType::selvoPrice:
            title = platform::localized(QStringLiteral("SelvoPrice"));
            prices = absolutePrices();
            if (phone) {
                navigationItem()->setRightBarButtonItem(held);
            } else {
                configureQuestionIcon();
                if (questionIcon)
                    questionIcon->setHidden(false);
            }
            break;
        case PriceRangeType::askingPriceBedroom:
            title = platform::localized(QStringLiteral("Asking Price per Bed"));
            prices = perBed();
            break;
        case PriceRangeType::askingPriceSqFt:
            title = platform::localized(QStringLiteral("Asking Price per ft²"));
            prices = perSqFt();
            maxForType = maxFeaturePrice;
            break;
        case PriceRangeType::monthlies:
            title = platform::localized(QStringLiteral("Monthlies"));
            prices = monthlies();
            maxForType = maxFeaturePrice;
            break;
        }
    }
    if (navBarTitleLabel) {
        navBarTitleLabel->setText(title.toUpper());
        navBarTitleLabel->sizeToFit();
    }
    if (minimumPricePicker)
        minimumPricePicker->reloadAllComponents();
    if (maximumPricePicker)
        maximumPricePicker->reloadAllComponents();
}

void PriceRangeViewController::configureQuestionIcon()
{
    if (DeviceManager::sharedInstance().iPhone() || !questionIcon)
        return;
    QPointer<PriceRangeViewController> self(this);
    questionIcon->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->whatButtonTapped();
    }));
    ImageViewExtension::tint(questionIcon, Constants::Colors::tradewindColor());
}

void PriceRangeViewController::configureRangeButton()
{
    if (setRangeButton)
        UIConstants::FloatingButton::Setup(setRangeButton);
}

void PriceRangeViewController::configureNotifications()
{
    // The token lives as long as the screen, so a closed or destroyed screen hears no more links.
    m_universalLinkObserver = RangePickerSupport::closeOnUniversalLink(this, [this] { dismiss(); });
}

void PriceRangeViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The wheels go on the stored bounds once: coming back from the help page keeps what the user turned to.
    if (m_wheelsPlaced)
        return;
    m_wheelsPlaced = true;
    if (maximumPricePicker)
        maximumPricePicker->selectRow(maximumRow(), 0, false);
    if (minimumPricePicker)
        minimumPricePicker->selectRow(minimumRow(), 0, false);
}

void PriceRangeViewController::done(QObject*)
{
    const int r = minimumPricePicker ? minimumPricePicker->selectedRow(0) : 0;
    const int s = maximumPricePicker ? maximumPricePicker->selectedRow(0) : 0;
    if (!acceptsRows(r, s)) {
        present(Constants::Alert(platform::localized(QStringLiteral("Error")),
                    platform::localized(QStringLiteral("Maximum must be greater than minimum!")), QStringLiteral("Ok")),
            true);
        return;
    }
    if (!priceRangeDelegate)
        return;
    const qint64 low = minimumForRow(r);
    const qint64 high = maximumForRow(s);
    if (low <= high)
        priceRangeDelegate->priceRangeController(this, VLRange<qint64>(low, high));
}

void PriceRangeViewController::reset(QObject*)
{
    if (maximumPricePicker && prices)
        maximumPricePicker->selectRow(int(prices->size()), 0, true);
    if (minimumPricePicker)
        minimumPricePicker->selectRow(0, 0, true);
}

void PriceRangeViewController::dismiss(QObject*)
{
    m_universalLinkObserver = platform::ObserverToken();
    RangePickerSupport::close(this, presentedInModal);
}

void PriceRangeViewController::cancel()
{
    dismiss();
}

void PriceRangeViewController::whatButtonTapped(QObject*)
{
    const QString url = selvoPriceHelpUrl();
    if (url.isEmpty())
        return;
    WebViewViewController* web = Storyboard::Instantiate::WebViewVC();
    if (!web)
        return;
    web->urlToLoad = url;
    web->screenTitle = platform::localized(QStringLiteral("WHAT IS SELVOPRICE?"));
    web->shouldHideNoInternetScreenWhenPoppingBack = true;
    platform::NavigationController* navigation = navigationController();
    if (!navigation) {
        delete web;
        return;
    }
    if (!DeviceManager::sharedInstance().iPhone()) {
        const QRectF frame(0, 0, view()->frame().width(), view()->frame().height());
        web->shouldDisplayNavBack = true;
        web->modalFrame = frame;
        web->view()->setFrame(frame);
        if (web->noInternetView())
            web->noInternetView()->removeFromSuperview();
    }
    navigation->pushViewController(web, true);
}

int PriceRangeViewController::supportedOrientations() const
{
    return BaseViewController::supportedOrientations();
}
