// The legend and label views every chart model builds, in the default and in a brokerage's colours, on a
// phone and on a tablet: gallery/chart-model-legends-phone.png and -tablet.png beside the test program.
#include "ChartTestSupport.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "support/NetworkTestSupport.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

using namespace charttest;

namespace {

// The test signs a user in and switches the configured device, both held in shared singletons or
// static state, so this fixture supplies the brokerage login and undoes both changes after the
// test.
class ChartLegendGallery : public networktest::NetworkTestBase
{
protected:
    // GoogleTest calls this even when an ASSERT has ended the test early, so a failed save cannot
    // leave the tablet profile or the brokerage user to the next test. The base class's teardown
    // comes last, after this fixture's own changes are undone.
    void TearDown() override
    {
        UserManager::sharedManager().purgeCurrentUser();
        platform::Device::configure(platform::DeviceProfile::phone());
        // The reset follows the profile change, as it does in the test body, so the manager starts
        // over with the phone profile already in place.
        DeviceManager::sharedInstance().reset();
        NetworkTestBase::TearDown();
    }
    // Signs in a broker whose brokerage carries its own palette. The palette has to be in place
    // before a model is constructed: the test builds its models after this call and expects color0
    // as the first entry of their colours.
    static void useBrokerageColours()
    {
        auto user = std::make_shared<User>(QJsonObject { { "id", "9" }, { "email", "agent@example.com" }, { "role", "broker" },
            { "brokerage",
                QJsonObject { { "id", 7 }, { "name", "Harbourlight Realty" },
                    { "colors",
                        QJsonObject { { "color0", "1B4D6B" }, { "color1", "E0A458" }, { "color2", "7A9E7E" },
                            { "color3", "B5485D" }, { "color4", "5C5470" }, { "median", "D1495B" }, { "normal", "A3A3A3" },
                            { "odd", "3E6990" }, { "even", "F2C14E" } } } } } });
        user->setAuthToken(QStringLiteral("t"));
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
};

// One row of views under a caption, wrapping at the panel's width; returns the height used.
template<typename View>
double placeRow(platform::View* panel, const QString& caption, const QList<View*>& views, double top, double width)
{
    auto* title = new platform::Label(panel);
    title->setText(caption);
    title->setTextColor(Qt::darkGray);
    // As tall as its font needs, so the caption's ascenders and descenders are not cut off.
    const double captionHeight = std::ceil(title->intrinsicContentSize().height());
    title->setFrame(QRectF(8, top, width - 16, captionHeight));
    double x = 8;
    double y = top + captionHeight + 2;
    double rowHeight = 0;
    for (View* view : views) {
        // The binary pie's items are as wide as their dot; its cell stretches them across its legend row.
        const QSizeF size(std::max(view->frame().width(), 160.0), view->frame().height());
        // Wraps when the view would cross the 8-pixel right margin. With 160-wide views on the
        // 390-wide phone column, the second starts at 174 and ends at 334, within 382; the third
        // would end at 500 and moves down. On the 512-wide tablet column the limit is 504, so
        // three fit. The test for x > 8 keeps a view wider than the whole row at the row's start
        // instead of leaving an empty row above it.
        if (x + size.width() > width - 8 && x > 8) {
            x = 8;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        // Qt hides a widget when it gets a new parent, so show() must come after this. The panel
        // also takes ownership, which is why nothing here deletes the views.
        view->setParent(panel);
        view->setFrame(QRectF(QPointF(x, y), size));
        view->show();
        view->layoutIfNeeded();
        x += size.width() + 6;
        // Views in one row may differ in height; the tallest sets how far the next row moves down.
        rowHeight = std::max(rowHeight, size.height());
    }
    // The height is relative to top, so the caller can add it straight to its running y. It
    // includes a 10-pixel gap below the row, and an empty list still takes the caption's height
    // plus 12.
    return y + rowHeight + 10 - top;
}

// Every model's legends and labels in the colours of the moment.
double placeColumn(platform::View* panel, double left, double width, const QString& scheme)
{
    // The column belongs to the panel and gets its frame only at the end, because its height is
    // the sum of the rows placed in it.
    auto* column = new platform::View(panel);
    column->setBackgroundColor(Qt::white);
    double y = 4;
    auto* heading = new platform::Label(column);
    heading->setText(scheme);
    heading->setFrame(QRectF(8, y, width - 16, 18));
    y += 22;

    auto binary = withTemplate(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_binary.json")),
        QJsonObject { { "button", "Has Doorman" } });
    // Each call takes y as the row's top and moves it past that row, so the order of these calls
    // is the order in the picture.
    y += placeRow(column, "binary pie", binary->configureLegendViewsForBinaryPie(), y, width);
    auto multiple = std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_multiple.json"));
    y += placeRow(column, "multiple pie", multiple->configureLegendViewsForMultiplePie(), y, width);
    auto percentiles = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_percentiles.json"));
    y += placeRow(column, "percentile bars", percentiles->configureLegendViewsForBar(), y, width);
    auto widths = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_widths.json"));
    y += placeRow(column, "width bars", widths->configureLegendViewsForBar(), y, width);
    auto places = std::make_shared<MultipleBarChartModel>(ChartKind::location, fixture("location.json"));
    y += placeRow(column, "location labels", places->configureLegendViewsForMultipleBar(), y, width);
    // Fourteen periods, 2010 to 2023, that differ only in their key, so the row shows how a long
    // run of labels is laid out.
    QJsonArray years;
    for (int year = 2010; year < 2024; ++year) {
        years.append(QJsonObject { { "key", QString::number(year) }, { "date", "d" }, { "value", 10 },
            { "values", QJsonObject { { "Co-Op", QJsonArray { 1 } }, { "Condo", QJsonArray { 1, 2 } }, { "Townhouse", QJsonArray { 2, 3 } } } },
            { "detail_query", QJsonObject() }, { "formats", QJsonArray { "count" } } });
    }
    auto stacked = std::make_shared<StackedBarChartModel>(years);
    y += placeRow(column, "period labels", stacked->configureLegendViewsForStackedBar(), y, width);
    auto premium = withTemplate(std::make_shared<PremiumChartModel>(fixture("premium_market.json")),
        QJsonObject { { "button", "24 ft+ Width - Premium" } });
    y += placeRow(column, "premium legend", premium->configureTopLegendViewsForPremium(), y, width);
    y += placeRow(column, "premium labels", premium->configureBottomLegendViewsForPremium(), y, width);
    auto listing = std::make_shared<PremiumForListingChartModel>(fixture("premium_listing.json"));
    y += placeRow(column, "listing premium legend", listing->configureTopLegendViewsForPremium(), y, width);
    column->setFrame(QRectF(left, 0, width, y));
    return y;
}

TEST_F(ChartLegendGallery, EveryModelsLegendsInDefaultAndBrokerageColours)
{
    for (const bool tablet : { false, true }) {
        platform::Device::configure(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        const double width = tablet ? 512 : 390;
        // A fresh panel for each device; its columns and their views are destroyed with it at the
        // end of the pass.
        platform::View panel;
        panel.setBackgroundColor(QColor(230, 230, 230));
        // Needed on the second pass, where the brokerage user from the first is still signed in
        // and would colour the default column.
        UserManager::sharedManager().purgeCurrentUser();
        const double defaults = placeColumn(&panel, 0, width, QStringLiteral("DEFAULT COLOURS"));
        useBrokerageColours();
        // Starting at width + 4 leaves a 4-pixel strip of the grey background between the columns:
        // the phone panel is 784 wide, the tablet panel 1028.
        const double brokerage = placeColumn(&panel, width + 4, width, QStringLiteral("BROKERAGE COLOURS"));
        // The taller column decides the height, so neither is cut off in the picture.
        panel.setFrame(QRectF(0, 0, 2 * width + 4, std::max(defaults, brokerage)));
        // The brokerage's scheme reaches the legends built under it.
        const auto withScheme = std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_multiple.json"));
        EXPECT_EQ(withScheme->colors.first(), QColor(0x1B, 0x4D, 0x6B));

        const QString folder = testsupport::galleryFolder();
        const QString name = folder + QStringLiteral("chart-model-legends-%1.png").arg(tablet ? "tablet" : "phone");
        panel.show();
        panel.layoutIfNeeded();
        testsupport::settle();
        const QImage picture = panel.grab().toImage();
        // A failed save ends the test at once, so a failure on the phone pass means no tablet
        // picture is made.
        ASSERT_TRUE(picture.save(name)) << name.toStdString();
        EXPECT_GT(picture.height(), 300);
    }
}

} // namespace
