#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Search/SearchModelManager.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

MarketReportsMainViewController::MarketReportsMainViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

void MarketReportsMainViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(platform::Appearance::groupedBackground());
    view()->setAccessibilityIdentifier(QStringLiteral("MarketReportsMainViewController"));
    m_grid = new platform::View(view());
    m_grid->setAccessibilityIdentifier(QStringLiteral("chartGrid"));
    m_empty = new platform::Label(QStringLiteral("MARKET REPORTS"), view());
    m_empty->setFont(Constants::Fonts::semiBoldFont(15));
    m_empty->setTextColor(QColor(0x8a, 0x8c, 0x99));
    m_empty->setTextAlignment(platform::TextAlignment::Center);
}

void MarketReportsMainViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    m_grid->setFrame(bounds);
    m_empty->setFrame(QRectF(0, bounds.height() / 2 - 20, bounds.width(), 40));
}

void MarketReportsMainViewController::checkForChartUpdates(std::shared_ptr<SearchModel> search)
{
    Q_UNUSED(search);
    SearchModelManager& manager = SearchModelManager::sharedManager();
    manager.shouldLoadMarketReports = false;
    manager.shouldRefreshMarketReports = false;
}
