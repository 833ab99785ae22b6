// A listing's price in the words of its kind on every view that shows one: a scan of what each view shows for
// a rental and for a sale (a rent reads per month, never ASKING or SOLD; a sale never per month or RENT).
#include "Veltmoor/Compare/CompareCell.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Detail/SimilarListingTableViewCell.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/DetailCellField.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/PropertyTableViewCell.h"
#include "Veltmoor/Results/SelectedPropertyCollectionViewCell.h"
#include "Veltmoor/Constants/UIConstantsListing.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A listing as the service sends one: $4,321 a month for a rental, $1,384,000 for a sale.
std::shared_ptr<Property> listingOf(bool rental, int status = 100)
{
    // The amounts decide which strings the scans look for: 4321 is written $4,321, and 1384000 is
    // $1,384,000, or $1.38M where it is shortened. Apart from kind, id and amounts the two
    // listings are alike, so a difference in words comes from the kind or the status.
    QJsonObject json { { "id", rental ? 4 : 5 }, { "listing_price", rental ? 4321 : 1384000 },
        { "listing_price_per_sqft", rental ? 5 : 1420 }, { "status_code", status },
        { "sale_or_rental", rental ? "R" : "S" }, { "num_bedrooms", 1 }, { "num_baths", 1 }, { "sqft", 904 },
        { "address_with_unit", "185 Larchmont Place #16E" }, { "nh", "Ashgrove" }, { "property_type_code", 540 } };
    return std::make_shared<Property>(json);
}

// Every text a view shows: its visible labels' and buttons' own texts.
QStringList shownTexts(QWidget* view)
{
    QStringList texts;
    // findChildren goes through nested views as well. isVisibleTo(view) asks whether the label
    // would show if the view did, so a label under a hidden container is left out and the state of
    // the windows above plays no part.
    for (const platform::Label* label : view->findChildren<platform::Label*>())
        if (label->isVisibleTo(view) && !label->text().isEmpty())
            texts << label->text();
    // findChildren never returns the view it is called on, so a view that is itself a label is
    // read here.
    if (auto* label = qobject_cast<platform::Label*>(view); label && !label->text().isEmpty())
        texts << label->text();
    for (const platform::Button* button : view->findChildren<platform::Button*>())
        if (button->isVisibleTo(view) && !button->currentTitle().isEmpty())
            texts << button->currentTitle();
    return texts;
}

// What is wrong with the words of `texts` for a listing of that kind, or nothing.
QString wrongWords(const QStringList& texts, bool rental)
{
    // The separator keeps the end of one text and the start of the next from running into one
    // word, which would hide it from the word-boundary patterns below.
    const QString all = texts.join(QStringLiteral(" | "));
    static const QRegularExpression saleWords(QStringLiteral("\\b(ASKING|SOLD)\\b"));
    // /MO must end at a word boundary, so $4,321/MO matches and /MONTH does not; RENT and RENTED
    // match, while RENTAL on its own does not.
    static const QRegularExpression rentWords(QStringLiteral("(/MO\\b|\\bPER MONTH\\b|\\bRENT(ED)?\\b|MONTHLY RENT)"));
    static const QRegularExpression amount(QStringLiteral("\\$[0-9][0-9,.]*K?"));
    if (rental) {
        if (saleWords.match(all).hasMatch())
            return QStringLiteral("a rental worded as a sale: ") + all;
        // Every text that names the rent says it is a month's, or the view says so beside it.
        const bool perMonthWord = all.contains(QStringLiteral("PER MONTH"));
        // The texts "$4,321" and "PER MONTH" pass together, as the period may stand in a label of
        // its own; "$4,321" alone fails. The flag comes from the joined text, so one such label
        // covers the whole view.
        for (const QString& text : texts) {
            // Only the rent itself is looked for, in full or shortened; another amount, such as
            // the $5 per square foot, needs no period.
            const bool namesTheRent = text.contains(QStringLiteral("$4,321")) || text.contains(QStringLiteral("$4.3K"));
            if (namesTheRent && !text.contains(QStringLiteral("/MO")) && !perMonthWord)
                return QStringLiteral("a rent without /MO: \"") + text + QStringLiteral("\" in ") + all;
        }
        return {};
    }
    // A sale is checked for forbidden words alone; a view that shows its amount without ASKING or
    // SOLD passes.
    if (rentWords.match(all).hasMatch())
        return QStringLiteral("a sale worded as a rental: ") + all;
    Q_UNUSED(amount);
    return {};
}

// Gives each test a phone, instant animations and a shown root view to parent the scanned views
// to. DeviceManager and the animation clock are shared by the whole process, so TearDown puts them
// back for the tests that follow.
class PriceWords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        root = std::make_unique<platform::View>(QRectF(0, 0, 1024, 1400));
        root->show();
    }
    void TearDown() override
    {
        root.reset();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        DeviceManager::sharedInstance().reset();
    }
    std::unique_ptr<platform::View> root;
};

} // namespace

// Each view that shows a listing's price, shown with a rental and a sale (and a closed one of each).
TEST_F(PriceWords, EveryViewThatShowsAPriceWordsItByTheListingsKind)
{
    struct View
    {
        const char* name;
        std::function<QStringList(const std::shared_ptr<Property>&)> show;
    };
    const QList<View> views {
        { "discussion header", [](const std::shared_ptr<Property>& listing) {
             return QStringList { listing->info().value_or(QString()) };
         } },
        { "listing header", [this](const std::shared_ptr<Property>& listing) {
             // Deleted again before the lambda returns, so this case leaves nothing behind in the
             // root.
             auto* header = new PropertyInfoHeaderView(
                 QRectF(0, 0, 390, UIConstants::ListingTable::Header::Height.value()), root.get());
             header->show();
             header->loadBasicInformationFields(listing);
             header->loadTitleLabels(listing);
             header->loadPriceLabels(listing);
             // Finishes pending animations, so the labels are read in their end state.
             platform::AnimationClock::flush();
             // Only the price part of the header is scanned; its title and basic fields are loaded
             // but not judged.
             QStringList texts = shownTexts(header->priceContainerStackView.data());
             delete header;
             return texts;
         } },
        { "compare column", [this](const std::shared_ptr<Property>& listing) {
             auto* cell = new CompareCell(root.get());
             cell->setFrame(QRectF(0, 0, 200, 900));
             cell->show();
             cell->displayContentFromProperty(*listing);
             QStringList texts = shownTexts(cell);
             delete cell;
             return texts;
         } },
        { "a building's or a listing's listing row", [this](const std::shared_ptr<Property>& listing) {
             auto* row = new SimilarListingTableViewCell(root.get());
             row->setFrame(QRectF(0, 0, 390, SimilarListingTableViewCell::height));
             row->show();
             row->setUpAppearanceForProperty(listing);
             QStringList texts = shownTexts(row);
             delete row;
             return texts;
         } },
        { "results row", [this](const std::shared_ptr<Property>& listing) {
             // make() takes no parent, so the row joins the root in a second step. show() has to
             // come after setParent, which hides a widget.
             auto* row = PropertyTableViewCell::make();
             row->setParent(root.get());
             row->setFrame(QRectF(0, 0, 390, 300));
             row->show();
             row->setUpAppearanceForProperty(*listing);
             QStringList texts = shownTexts(row);
             delete row;
             return texts;
         } },
        { "map card", [this](const std::shared_ptr<Property>& listing) {
             auto* card = new SelectedPropertyCollectionViewCell(root.get());
             card->setFrame(QRectF(0, 0, 390, 120));
             card->show();
             card->setUpAppearanceForProperty(*listing);
             QStringList texts = shownTexts(card);
             delete card;
             return texts;
         } },
        { "chart piece's list row", [](const std::shared_ptr<Property>& listing) {
             // The text is read straight from the field, without a view. pricesAreRent has to be
             // set before format(), as the item below carries numbers and no kind.
             DetailCellField price(QStringLiteral("listing_price"), false);
             price.pricesAreRent = listing->isRental;
             // Both fields are one-element arrays. The per-foot value is dereferenced unchecked,
             // which holds because listingOf gives one for both kinds.
             QJsonObject fields { { "listing_price", QJsonArray { listing->price.toDouble() } },
                 { "listing_price_per_sqft", QJsonArray { listing->listingPricePerSqFt->toDouble() } } };
             const ChartDetailListItem hit(fields);
             price.format(hit.value(ChartDetailListItemKey::kListingPriceKey), hit);
             return QStringList { price.text() };
         } },
    };
    // Two kinds, two statuses and seven views make 28 scans. Status 100 is used for both kinds;
    // the closed status is 400 for a rental and 500 for a sale.
    for (const bool rental : { true, false }) {
        for (const int status : { 100, rental ? 400 : 500 }) {
            for (const View& view : views) {
                SCOPED_TRACE(QStringLiteral("%1, %2 %3").arg(QLatin1String(view.name), rental ? "rental" : "sale").arg(status).toStdString());
                const QStringList texts = view.show(listingOf(rental, status));
                // wrongWords finds nothing wrong with an empty list, so without this check a view
                // that failed to fill would pass.
                EXPECT_FALSE(texts.join(QString()).isEmpty()) << "the view shows nothing to scan";
                const QString wrong = wrongWords(texts, rental);
                EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
            }
        }
    }
}

// The rule itself: the amount and the words beside it by kind and status.
TEST_F(PriceWords, TheRuleGivesTheAmountItsPeriodAndTheWordItsStatus)
{
    struct Case
    {
        bool rental;
        int status;
        const char* amount;
        const char* word;
        const char* caption;
        const char* info;
    };
    // Between open and closed the word changes, RENT to RENTED and ASKING to SOLD, while amount
    // and caption stay. In the info line a sale's amount is shortened, $1,384,000 to $1.38M, and
    // the rent is kept in full.
    const Case cases[] = {
        { true, 100, "$4,321/MO", "RENT", "MONTHLY RENT", "$4,321/MO RENT  |  1 BEDROOM" },
        { true, 400, "$4,321/MO", "RENTED", "MONTHLY RENT", "$4,321/MO RENTED  |  1 BEDROOM" },
        // A rental coded sold is rented, as its badge says.
        { true, 500, "$4,321/MO", "RENTED", "MONTHLY RENT", "$4,321/MO RENTED  |  1 BEDROOM" },
        { false, 100, "$1,384,000", "ASKING", "ASKING PRICE", "$1.38M ASKING  |  1 BEDROOM" },
        { false, 500, "$1,384,000", "SOLD", "ASKING PRICE", "$1.38M SOLD  |  1 BEDROOM" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.rental ? "rental" : "sale").arg(c.status).toStdString());
        const std::shared_ptr<Property> listing = listingOf(c.rental, c.status);
        EXPECT_EQ(listing->priceString().value_or(QString()), QLatin1String(c.amount));
        EXPECT_EQ(listing->priceWord(), QLatin1String(c.word));
        EXPECT_EQ(listing->priceCaption(), QLatin1String(c.caption));
        EXPECT_EQ(listing->info().value_or(QString()), QLatin1String(c.info));
        // An amount the formatter could not write stays empty, with no period on its own.
        EXPECT_EQ(listing->withPricePeriod(QString()), QString());
    }
}
