// What the listing header writes into its labels: titles, prices, monthlies, the closing-record
// button, the facts band, the status ribbon and the badges over the photo.
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <cmath>

namespace {

// An empty optional means the amount could not be written. Callers choose what that means: blank
// text for the price, a hidden line for common charges and taxes.
std::optional<QString> currencyText(const platform::Decimal& value)
{
    return Constants::sharedFullCurrencyFormatter().string(value);
}

// Text and visibility change together because an earlier load with other values may have hidden
// the label.
void showText(platform::Label* label, const QString& text)
{
    label->setText(text);
    label->setHidden(false);
}

// Blends all four channels in a straight line, alpha included, so a fade to transparent works:
// from opaque light gray, progress 0.25 gives alpha 0.75. Progress must lie between 0 and 1;
// fadeSeparators clamps it.
QColor mix(const QColor& from, const QColor& to, double progress)
{
    auto channel = [progress](double a, double b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
        float(channel(from.blueF(), to.blueF())), float(channel(from.alphaF(), to.alphaF())));
}

} // namespace

// A null listing leaves both title lines as they were. A missing neighborhood is passed on as an
// empty optional, while a missing property type leaves the type line's old text standing.
void PropertyInfoHeaderView::loadTitleLabels(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    UILabelExtension::setScaledText(
        neighborhoodLabel, property->neighborhood ? std::optional<QString>(property->neighborhood->toUpper()) : std::nullopt);
    QString suffix;
    // The sponsor title is added for sales only, in brackets: a type "Condo" with a title
    // "Sponsor" reads "CONDO (SPONSOR)". It is shown only together with a type.
    if (const std::optional<QString> title = property->sponsorSaleTitle(true); title && !property->isRental)
        suffix = QStringLiteral(" (") + *title + QStringLiteral(")");
    if (const std::optional<QString> type = property->displayPropertyType())
        propertyTypeLabel->setText(type->toUpper() + suffix.toUpper());
}

void PropertyInfoHeaderView::loadPriceLabels(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    // A price that cannot be formatted becomes an empty string and still goes through
    // withPricePeriod.
    askingPriceLabel->setText(property->withPricePeriod(currencyText(property->price).value_or(QString())));

    // The word beside the price says whether the deal is closed, in the words of the listing's kind: the
    // status is the one the badge shows, so a record whose code names the other side's closing (a sale
    // coded rented) reads SOLD here as on its badge.
    const QString closedWord = property->priceWord();
    std::optional<QString> perFoot;
    if (property->listingPricePerSqFt)
        perFoot = currencyText(*property->listingPricePerSqFt);
    // The comparison is made on the formatted text, so a figure that would read "$0" is treated
    // like a missing one. With the word SOLD and "$1,200" the line becomes "SOLD ($1,200 / FT2)";
    // otherwise the word stands alone.
    if (perFoot && *perFoot != QStringLiteral("$0")) {
        UILabelExtension::setSqftSuperscriptedText(
            askingPriceSQFTLabel, closedWord + QStringLiteral(" (") + *perFoot + QStringLiteral(" / FT2)"));
    } else {
        askingPriceSQFTLabel->setText(closedWord);
    }

    // This must be settled before reloadPriceContainer runs, since that method reads the label's
    // hidden flag to choose the columns' top margin.
    const std::optional<QString> change = property->pricePercentChangeString();
    vsPreviousLabel->setText(change.value_or(QString()));
    vsPreviousLabel->setHidden(!change);

    loadMonthlyPaymentLabel(property);
    reloadPriceContainer(property, false);
}

// Expects a listing; loadPriceLabels has already turned null away. It either takes the monthly
// column out of the row or puts it back and fills it, with m_monthliesRemoved recording which
// state the row is in, so that repeated loads neither remove nor add the column twice.
void PropertyInfoHeaderView::loadMonthlyPaymentLabel(const std::shared_ptr<Property>& property)
{
    // A missing payment, a zero payment and any rental all count as having no monthlies, so a
    // rental loses the column even when a payment is recorded.
    const bool hasMonthlies
        = property->monthlyPayment && *property->monthlyPayment > platform::Decimal(0) && !property->isRental;
    if (!hasMonthlies) {
        // The price column takes the whole width. The column object stays (hidden, out of the row) so that
        // a tap recogniser the screen attaches afterwards has somewhere harmless to go.
        if (!m_monthliesRemoved) {
            monthliesStackView->setHidden(true);
            priceContainerStackView->removeArrangedSubview(monthliesStackView);
            m_monthliesRemoved = true;
        }
        return;
    }
    if (m_monthliesRemoved) {
        // The header was first drawn from a short form of the listing (a building's row, a discussion's
        // subject) that carried no monthlies; the listing's own answer has them, and the column comes back
        // beside the price, so that the listing reads the same whichever way it was opened.
        priceContainerStackView->addArrangedSubview(monthliesStackView);
        monthliesStackView->setHidden(false);
        m_monthliesRemoved = false;
    }
    monthlyPaymentLabel->setText(ShortCurrencyFormatter().string(property->monthlyPayment->toDouble()).value_or(QString()));
    monthlyPaymentLabel->setHidden(false);

    // The common charges and the taxes are handled alike: a missing or unformattable amount hides
    // its line, which also clears away a figure left by an earlier load.
    std::optional<QString> common;
    if (property->hoaFee)
        common = currencyText(*property->hoaFee);
    if (common)
        showText(commonChargesLabel, *common + QStringLiteral(" COMMON"));
    else
        commonChargesLabel->setHidden(true);
    std::optional<QString> taxes;
    if (property->realEstateTax)
        taxes = currencyText(platform::Decimal(*property->realEstateTax));
    if (taxes)
        showText(taxesLabel, *taxes + QStringLiteral(" TAXES"));
    else
        taxesLabel->setHidden(true);

    // The kind of listing is looked at last because it may hide the two breakdown lines again. A
    // listing without a visible type gets the general word and keeps whatever lines were filled
    // above.
    const std::optional<VisiblePropertyType> visible = property->visiblePropertyType();
    if (!visible) {
        monthliesLabel->setText(QStringLiteral("Monthlies").toUpper());
        return;
    }
    switch (*visible) {
    // For a co-op the single total stands under MAINTENANCE, so both breakdown lines go even if
    // their amounts are known.
    case VisiblePropertyType::coop:
        monthliesLabel->setText(QStringLiteral("Maintenance").toUpper());
        commonChargesLabel->setHidden(true);
        taxesLabel->setHidden(true);
        break;
    case VisiblePropertyType::townhouse:
        monthliesLabel->setText(QStringLiteral("Taxes").toUpper());
        monthlyPaymentLabel->setHidden(false);
        monthliesLabel->setHidden(false);
        commonChargesLabel->setHidden(true);
        taxesLabel->setHidden(true);
        break;
    // Condos and rentals keep the breakdown lines and the heading already in the column.
    case VisiblePropertyType::condo:
    case VisiblePropertyType::rental:
        break;
    }
}

void PropertyInfoHeaderView::reloadPriceContainer(const std::shared_ptr<Property>& property, bool)
{
    // A later call takes over from a fade still running: its remaining steps are dropped, so they can
    // neither cut the new fade short nor leave the button see-through.
    const quint64 generation = ++m_closingFadeGeneration;
    // Read before the ticker is cleared. A fade cut off midway leaves the separators in a mixed
    // colour; without a closing record they are set back to light gray at once, otherwise the new
    // fade starts from the colour they have.
    const bool fading = m_separatorTicker != 0;
    platform::AnimationClock::removeTicker(m_separatorTicker);
    m_separatorTicker = 0;
    // Four lines (the price, its word, the change, CLOSING RECORD) are more than the column holds under its
    // usual top margin: the closing record was cut by the rule below. Both columns then start higher, alike,
    // so that their first lines stay level.
    const bool closing = property && property->closingURL && !property->closingURL->isEmpty();
    // Depends on vsPreviousLabel being up to date. A closing address together with a price change
    // gives a top margin of 4; if either is missing it is 18.
    const bool fourLines = closing && !vsPreviousLabel->isHidden();
    for (platform::StackView* column : { priceStackView.data(), monthliesStackView.data() }) {
        if (!column)
            continue;
        platform::EdgeInsets margins = column->layoutMargins();
        margins.top = fourLines ? 4 : 18;
        column->setLayoutMargins(margins);
    }
    if (!closing) {
        acrisClosingButton->setHidden(true);
        if (fading)
            StackViewSeparator::setSeparatorColor(priceContainerStackView, QColor(Qt::lightGray));
        return;
    }
    acrisClosingButton->setTintColor(Constants::Colors::tradewindColor());
    acrisClosingButton->setTitleColor(Constants::Colors::tradewindColor());
    // Alpha is zeroed at once, but the button is unhidden only when its own animation starts,
    // after the separators have gone. A button already on show therefore fades in afresh.
    acrisClosingButton->setAlpha(0);
    // The separators step aside while the button comes in, then return in the colour the screen gave them.
    QPointer<PropertyInfoHeaderView> self(this);
    // True only while the header exists and no later call has begun. If this call took generation
    // 1 and another raises the count to 2, the remaining steps of this one find a mismatch and
    // stop.
    auto current = [self, generation] { return self && self->m_closingFadeGeneration == generation; };
    // Three steps run one after the other: the separators fade out in 0.5 seconds, the button
    // comes in over 0.4, and the separators return over 1 second. Each step is started by the end
    // of the one before.
    fadeSeparators(Qt::transparent, 0.5, [self, current] {
        if (!current())
            return;
        platform::animate(
            0.4,
            [self] {
                self->acrisClosingButton->setHidden(false);
                self->acrisClosingButton->setAlpha(1);
            },
            [self, current](bool) {
                if (current())
                    self->fadeSeparators(QColor(Qt::lightGray), 1.0, {});
            });
    });
}

// Runs at most one separator fade at a time, held in m_separatorTicker. A new call drops the
// running fade, and the dropped fade's follow-up is then not called.
void PropertyInfoHeaderView::fadeSeparators(const QColor& to, double seconds, std::function<void()> then)
{
    platform::AnimationClock::removeTicker(m_separatorTicker);
    m_separatorTicker = 0;
    platform::StackView* stack = priceContainerStackView;
    // Separators without a colour of their own count as transparent, so the fade has a defined
    // start.
    const QColor from = StackViewSeparator::separatorColor(stack).value_or(QColor(Qt::transparent));
    if (platform::AnimationClock::isInstant() || seconds <= 0) {
        StackViewSeparator::setSeparatorColor(stack, to);
        // The follow-up is handed to the clock with this header as its context instead of being
        // called in place.
        if (then)
            platform::AnimationClock::post(then, this);
        return;
    }
    const double start = platform::AnimationClock::now();
    // The ticker belongs to the clock and may fire after the header is gone, so it holds a guarded
    // pointer rather than a bare one.
    QPointer<PropertyInfoHeaderView> self(this);
    m_separatorTicker = platform::AnimationClock::addTicker([self, from, to, start, seconds, then](double now) {
        if (!self)
            return;
        // Clock times are in milliseconds and the duration in seconds: 250 ms into a 0.5 second
        // fade gives 250 / 500 = 0.5. The clamp keeps a late tick from overshooting the target.
        const double progress = std::clamp((now - start) / (seconds * 1000), 0.0, 1.0);
        // The last tick writes the target colour itself, so no rounding from the blend remains.
        StackViewSeparator::setSeparatorColor(self->priceContainerStackView, progress < 1 ? mix(from, to, progress) : to);
        if (progress < 1)
            return;
        // The ticker is removed and its number cleared before the follow-up runs, because the
        // follow-up may lead to another fade that stores its own number here.
        platform::AnimationClock::removeTicker(self->m_separatorTicker);
        self->m_separatorTicker = 0;
        if (then)
            then();
    });
}

// Uses the listing the host holds at the moment of the tap, not the one last loaded into the
// labels; without a host or a listing the tap does nothing.
void PropertyInfoHeaderView::closingButtonTapped()
{
    if (!enclosingViewController || !enclosingViewController->property)
        return;
    // The address comes from the server: only a web page may open, never another program.
    ListingTableViewController::openActivityLink(enclosingViewController->property->closingURL);
}

// Hides the optional parts, shows those that have a value, and finally checks whether anything is
// left. Once the band has been taken away the method returns at once, so the header's height is
// reduced only one time.
void PropertyInfoHeaderView::loadBasicInformationFields(const std::shared_ptr<Property>& property)
{
    if (!property || m_basicDetailsRemoved)
        return;
    sqftPropertiesView->setHidden(true);
    daysOnMarketContainer->setHidden(true);

    const std::optional<qint64> beds = property->beds;
    // Visibility follows the type code, while the wording further down follows propertyTypeValue.
    // Without beds the section is shown only if a code is present and is not a townhouse code;
    // otherwise its visibility stays as it was.
    if (beds && *beds > 0)
        bedPropertiesView->setHidden(false);
    else if (property->propertyTypeCode && !Constants::townHouseCodes().contains(int(*property->propertyTypeCode)))
        bedPropertiesView->setHidden(false);
    const bool townhouse = property->propertyTypeValue
        && (*property->propertyTypeValue == PropertyType::singleFamilyTownhouse
            || *property->propertyTypeValue == PropertyType::multiFamilyTownhouse);
    // Missing and zero beds are treated alike: a townhouse reads "NA BEDS", everything else reads
    // STUDIO. Each branch hides the labels of the other, since a reload may switch between them.
    if (beds && *beds > 0) {
        showText(bedroomsLabel, QString::number(*beds));
        showText(bedStringLabel, StringExtension::pluralize(QStringLiteral("Bed"), int(*beds)).toUpper());
        studioLabel->setHidden(true);
    } else if (townhouse) {
        showText(bedroomsLabel, QStringLiteral("NA"));
        showText(bedStringLabel, QStringLiteral("BEDS"));
        studioLabel->setHidden(true);
    } else {
        showText(studioLabel, QStringLiteral("STUDIO"));
        bedroomsLabel->setHidden(true);
        bedStringLabel->setHidden(true);
    }

    // "1½ BATH": the word follows the whole baths, the figure shows the half.
    if (property->baths && *property->baths > 0) {
        // modf splits the count: 2.5 gives whole 2 and a remainder, so "2.5" goes through the
        // fraction replacement and the word is pluralized for 2. A count of 2.0 has no remainder
        // and is written as "2".
        const double baths = *property->baths;
        bathPropertiesView->setHidden(false);
        double whole = 0;
        const bool fractional = std::modf(baths, &whole) != 0;
        bathroomsLabel->setText(fractional ? StringExtension::stringByReplacingQuarterFractions(QString::number(baths))
                                           : QString::number(qint64(whole)));
        bathStringLabel->setText(StringExtension::pluralize(QStringLiteral("Bath"), int(whole)).toUpper());
    } else {
        bathroomsLabel->setText(QStringLiteral("NA"));
    }

    // A stored area of 0 means the same as none, and the section stays hidden.
    if (property->sqft && *property->sqft != 0) {
        sqftPropertiesView->setHidden(false);
        sqftLabel->setText(SimpleDecimalFormatter().string(double(*property->sqft)).value_or(QString()));
    }
    // Compared in capitals, so the spelling's case does not matter. A missing type becomes an
    // empty string and gets the plain unit.
    const QString type = property->propertyType.value_or(QString()).toUpper();
    const bool approximate = type == QStringLiteral("CONDOP") || type == QStringLiteral("CO-OP");
    UILabelExtension::setSqftSuperscriptedText(
        sqftStringLabel, approximate ? QStringLiteral("Approx. FT2") : QStringLiteral("FT2"));

    if (const std::optional<qint64> days = property->daysOnMarket(); days && *days > 0) {
        daysOnMarketContainer->setHidden(false);
        daysOnMarketCountLabel->setText(QString::number(*days));
    }

    // The band goes only when all four sections are hidden. A header 500 points high then becomes
    // 412, and the lower bound of 0 keeps a header not yet sized from getting a negative height.
    if (sqftPropertiesView->isHidden() && bedPropertiesView->isHidden() && bathPropertiesView->isHidden()
        && daysOnMarketContainer->isHidden()) {
        basicDetailsContainer->setHidden(true);
        m_basicDetailsRemoved = true;
        QRectF shorter = frame();
        shorter.setHeight(std::max(0.0, shorter.height() - UIConstants::ListingTable::Header::BasicInfoHeight));
        setFrame(shorter);
        setNeedsLayout();
    }
}

void PropertyInfoHeaderView::loadStatusRibbon(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    const ListingStatusCode status = property->shownStatus();
    // A status without a label gives an empty optional, which both clears the ribbon's text and
    // hides it below.
    const std::optional<QString> text
        = status.labelText() ? std::optional<QString>(status.labelText()->toUpper()) : std::nullopt;
    statusLabel->setListingStatusLabel(text, 20, status.textColor(), status.backgroundColor());
    statusLabel->updateSizeConstraints();
    statusLabel->setHidden(!text || text->isEmpty());
    // An unknown status ranks at 250, under the open-house badge's 500 without an open house; a
    // known one ranks at 750, over that 500 but under the 1000 of a real open house.
    statusTopPriority = status == ListingStatusCode::unknown ? 250 : 750;
    setNeedsLayout();
}

// Starts from the state without an open house, so a badge and its priority from an earlier listing
// do not linger. The label and the priority must change together, as the priority decides which
// badge stands at the top.
void PropertyInfoHeaderView::loadOpenHouseBadge(const std::shared_ptr<Property>& property)
{
    openhouseLabel->setHidden(true);
    openhouseTopPriority = 500;
    if (const std::optional<QString> badge = property->openHouseBadge()) {
        const QString& text = *badge;
        openhouseLabel->setHidden(false);
        openhouseTopPriority = 1000;
        openhouseLabel->setListingStatusLabel(text, 20, UIColor::openHouseTextColor(), UIColor::openHouseBgColor());
        openhouseLabel->updateSizeConstraints();
    }
    setNeedsLayout();
}

// Expects a listing. The badge is hidden first, so each early return leaves it hidden; it appears
// only for a broker whose own brokerage holds the listing and has a short name.
void PropertyInfoHeaderView::loadExclusiveBadge(const std::shared_ptr<Property>& property)
{
    exclusiveLabel->setHidden(true);
    UserManager& users = UserManager::sharedManager();
    if (users.currentUserRole() != Role::Broker || !property->brokerageID)
        return;
    const std::shared_ptr<Brokerage> brokerage = users.currentUserBrokerage();
    // The listing's number is turned into text because the brokerage's identifier is text: 42
    // matches "42".
    if (!brokerage || QString::number(*property->brokerageID) != brokerage->objectId() || !brokerage->shortName())
        return;
    // An absent co-exclusive flag counts as exclusive, so a short name "ABC" gives "ABC
    // EXCLUSIVE".
    const QString text = *brokerage->shortName()
        + (property->coexclusive.value_or(false) ? QStringLiteral(" CO-EXCLUSIVE") : QStringLiteral(" EXCLUSIVE"));
    exclusiveLabel->setHidden(false);
    exclusiveLabel->setListingStatusLabel(
        text, badgeHeight, UIColor::openHouseTextColor(), UIColor::openHouseBgColor());
    exclusiveLabel->updateSizeConstraints();
    setNeedsLayout();
}
