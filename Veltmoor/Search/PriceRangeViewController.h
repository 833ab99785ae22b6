#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/BaseViewController.h"
#include "Veltmoor/Search/VLRange.h"

#include "platform/core/AttributedString.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/PickerView.h"

#include <QPointer>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>

class FullCurrencyFormatter;
class PriceRangeViewController;

class PriceRangeViewControllerDelegate : public platform::Delegate
{
public:
    virtual ~PriceRangeViewControllerDelegate() = default;
    virtual void priceRangeController(PriceRangeViewController* controller, const VLRange<qint64>& didSelectRange) = 0;
};

// The screen on which one price criterion of a search is set on two wheels over that kind of price's ladder
// of steps, confirmed with the round button. The chosen range goes to the delegate, which closes the screen.
// On the phone it is the root of a presented navigation stack; on the tablet it is pushed (`presentedInModal`
// false) or stands in the shell's modal pane.
class PriceRangeViewController : public BaseViewController,
                                 public ModalViewController,
                                 public platform::PickerViewDataSource,
                                 public platform::PickerViewDelegate
{
    Q_OBJECT

public:
    enum class PriceRangeType { askingPrice, selvoPrice, askingPriceBedroom, askingPriceSqFt, monthlies };
    // Which wheel a value belongs to.
    enum class MinMax { min, max };

    // Whole dollars. A minimum at minPrice means none; a maximum at maxPrice (absolute and per-bedroom
    // prices) or maxFeaturePrice (per square foot, monthlies) means none.
    static constexpr qint64 minPrice = 0;
    static constexpr qint64 maxPrice = 500'000'000;
    static constexpr qint64 maxFeaturePrice = 1'000'000;
    // The text attributes of every wheel row (also the market reports' year wheels).
    static const platform::TextAttributes& attrs();
    // The address of the page explaining the estimated price: a deployment setting
    // ("SelvoPriceHelpURL", or VELTMOOR_SELVOPRICE_HELP_URL); empty when none is set.
    static QString selvoPriceHelpUrl();

    explicit PriceRangeViewController(QObject* parent = nullptr);
    ~PriceRangeViewController() override;

    // Outlets of the scene.
    QPointer<platform::PickerView> maximumPricePicker;
    QPointer<platform::PickerView> minimumPricePicker;
    QPointer<platform::Label> navBarTitleLabel;
    QPointer<platform::BarButtonItem> navBarRightBarButtonItem;
    QPointer<platform::ImageView> questionIcon;
    QPointer<CircleButton> setRangeButton;

    // Inputs, set before the view loads.
    platform::DelegateRef<PriceRangeViewControllerDelegate> priceRangeDelegate;
    std::optional<qint64> min;
    std::optional<qint64> max;
    std::optional<PriceRangeType> priceRangeType;
    bool presentedInModal = true;

    // The ladder in use and the value that stands for no maximum, fixed when the view loads.
    std::optional<QStringList> prices;
    qint64 maxForType = maxPrice;

    // The four ladders, built on first read.
    const QStringList& absolutePrices();
    const QStringList& perBed();
    const QStringList& perSqFt();
    const QStringList& monthlies();

    // The wheel row on which `value` shows: a stored bound snaps down to the step at or below it.
    int findIndex(const QStringList& ladder, qint64 value, MinMax minmax) const;
    static bool between(qint64 value, qint64 lower, qint64 upper) { return lower <= value && value < upper; }
    // The rows on which the stored bounds show.
    int minimumRow() const;
    int maximumRow() const;
    // Minimum row r and maximum row s are accepted when the minimum's price is not above the maximum's.
    bool acceptsRows(int r, int s) const;
    // The bounds the rows stand for.
    qint64 minimumForRow(int r) const;
    qint64 maximumForRow(int s) const;
    // The text of a row of either wheel.
    QString rowText(int row, MinMax wheel) const;

    void configureNotifications();
    void configureNavBar();
    void configureQuestionIcon();
    void configureRangeButton();
    void dismiss(QObject* sender = nullptr);
    void done(QObject* sender = nullptr);
    void reset(QObject* sender = nullptr);
    void whatButtonTapped(QObject* sender = nullptr);
    void cancel() override;

    int supportedOrientations() const override;

    // PickerViewDataSource / PickerViewDelegate
    int numberOfComponents(platform::PickerView*) override { return 1; }
    int numberOfRows(platform::PickerView* picker, int component) override;
    double rowHeight(platform::PickerView*, int) override { return 76; }
    std::optional<platform::AttributedString> attributedTitleForRow(
        platform::PickerView* picker, int row, int component) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

private:
    std::optional<QStringList> m_absolutePrices;
    std::optional<QStringList> m_monthlies;
    std::optional<QStringList> m_perBed;
    std::optional<QStringList> m_perSqFt;
    std::unique_ptr<FullCurrencyFormatter> m_currencyFormatter;
    platform::ObserverToken m_universalLinkObserver;
    bool m_wheelsPlaced = false;
};
