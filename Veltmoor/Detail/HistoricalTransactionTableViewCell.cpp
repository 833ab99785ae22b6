/*
 * Fills one table row for a recorded sale and marks where a search key occurs in its texts.
 * setUpAppearance drives it: for each text it tests for the key, gets the shown form and a span
 * from emphasisedUpperCased or priceEmphasis, and hands both to emphasised, which turns spans into
 * background attributes. Spans count grapheme clusters until emphasised converts them to UTF-16
 * offsets. Keys must arrive lower-cased, since they are compared with lower-cased texts. The
 * hidden state that setUpAppearance gives the party containers decides how layoutSubviews divides
 * the lower part of the row.
 */
#include "Veltmoor/Detail/HistoricalTransactionTableViewCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Models/HistoricalTransaction.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Accessibility.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace {

const QString kPerFoot = QStringLiteral("/FT²)");
// The platform's light grey of a missing apartment number.
const QColor kLightGray(170, 170, 170);

using CaseForm = std::function<QString(const QString&)>;

QString asIs(const QString& text)
{
    return text;
}
QString lowerCased(const QString& text)
{
    return text.toLower();
}
QString upperCased(const QString& text)
{
    return text.toUpper();
}

// The span the key covers, found in the text's search form and carried over to its shown form. Both forms are
// made character by character, so the characters of the two correspond even where a case change makes one
// longer than the other; a match that begins or ends inside such a character keeps only the characters it
// covers whole.
struct Located
{
    QString shown;
    // True as soon as the key occurs, even when it covers no whole character and span stays empty;
    // priceEmphasis relies on this to skip its second way of searching.
    bool found = false;
    std::optional<TextSpan> span;
};

// Example with upper case shown and lower case searched: "Groß" with key "ß" gives the search form
// "groß" with ends 1, 2, 3, 4 and the shown form "GROSS" with ends 1, 2, 3, 5. The match covers 3
// to 4, so first and last are both 3, and the span becomes location 3, length 2.
Located locate(const QString& text, const CaseForm& shownForm, const CaseForm& searchForm, const QString& key)
{
    Located result;
    const QStringList characters = platform::text::graphemes(text);
    QString search;
    // Entry i is the UTF-16 offset just after character i in that form, so a character starts
    // where the one before it ends.
    QList<qsizetype> searchEnds, shownEnds;
    for (const QString& character : characters) {
        search += searchForm(character);
        searchEnds.append(search.size());
        result.shown += shownForm(character);
        shownEnds.append(result.shown.size());
    }
    // The shown form is complete by now, so an empty key still gives callers the text to display.
    if (key.isEmpty())
        return result;
    const qsizetype at = search.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0)
        return result;
    result.found = true;
    const qsizetype end = at + key.size();
    qsizetype first = -1, last = -1;
    // first is the earliest character starting at or after the match, last the latest one ending
    // within it. For "İ", whose lower case is "i" plus a combining dot, the key "i" ends at 1 but
    // the character at 2: last stays -1, and the result is found without a span.
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const qsizetype start = i == 0 ? 0 : searchEnds[i - 1];
        if (first < 0 && start >= at)
            first = i;
        if (searchEnds[i] <= end)
            last = i;
    }
    if (first < 0 || last < first)
        return result;
    const qsizetype shownStart = first == 0 ? 0 : shownEnds[first - 1];
    const qsizetype shownEnd = shownEnds[last];
    // Counted in the shown form, because a case change can alter the number of characters too: one
    // "ß" becomes two in "SS".
    const int location = platform::text::graphemeIndexOfUtf16Offset(result.shown, shownStart);
    const int endCharacter = platform::text::graphemeIndexOfUtf16Offset(result.shown, shownEnd);
    if (endCharacter > location)
        result.span = TextSpan { location, endCharacter - location };
    return result;
}

// Besides moving a span it turns an empty one into none, so results of rangeOfQueryInPriceString
// can be passed straight in, with 0 when no move is needed.
std::optional<TextSpan> shifted(const TextSpan& span, int by)
{
    if (span.length <= 0)
        return std::nullopt;
    return TextSpan { span.location + by, span.length };
}

} // namespace

namespace StringExtension {

std::optional<int> indexOfString(const QString& string, const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype at = string.indexOf(text, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    return platform::text::graphemeIndexOfUtf16Offset(string, at);
}

// For "$1,250,000" and "125" the walk starts at location 1, takes "1", passes over ",", takes "2"
// and "5" and stops with length 4, which covers "1,25".
TextSpan rangeOfQueryInPriceString(const QString& priceString, const QString& query)
{
    const QStringList queryCharacters = platform::text::graphemes(query);
    if (queryCharacters.isEmpty())
        return {};
    const std::optional<int> location = indexOfString(priceString, queryCharacters.first());
    if (!location)
        return {};
    const QStringList characters = platform::text::graphemes(priceString);
    int length = 0;
    int skipped = 0;
    for (int i = 0; *location + i < characters.size(); ++i) {
        // i walks the price and j the query; j lags by the separators passed over so far.
        const int j = i - skipped;
        // Testing for the end of the query before looking at the next character keeps a following
        // separator out of the span.
        if (j == queryCharacters.size())
            break;
        const QString& character = characters[*location + i];
        if (character == queryCharacters[j]) {
            ++length;
        } else if (character == u"," || character == u"$" || character == u"(" || character == u")") {
            ++length;
            ++skipped;
        } else {
            break;
        }
    }
    return { *location, length };
}

QString plainNumberText(double value)
{
    char buffer[400];
    // Fixed format without a precision writes the shortest digits that read back as the same
    // double. The largest double takes 309 digits, which the buffer can hold; if the conversion
    // reports an error, QString::number supplies the text.
    const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString::number(value);
    // "nan" and "inf" contain an n and an exponent form contains an e, so ".0" goes only to plain
    // whole numbers.
    if (!text.contains(u'.') && !text.contains(u'n') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace StringExtension

HistoricalTransactionTableViewCell::HistoricalTransactionTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::HistoricalsIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    platform::View* content = contentView();
    auto label = [](QWidget* in, platform::TextAlignment alignment, const QFont& font) {
        auto* made = new platform::Label(in);
        made->setTextAlignment(alignment);
        made->setFont(font);
        made->setTextColor(UIColor::black());
        return made;
    };
    apartment = label(content, platform::TextAlignment::Left, UIFont::semiBoldFont(13));
    saleDate = label(content, platform::TextAlignment::Center, UIFont::regularFont(13));
    price = label(content, platform::TextAlignment::Right, UIFont::semiBoldFont(13));
    price->setNumberOfLines(1);
    separator = new platform::View(content);
    separator->setBackgroundColor(UIColor::paleGrey());
    externalLinkButton = new platform::ImageView(content);
    externalLinkButton->setUserInteractionEnabled(true);
    auto party = [&](QPointer<platform::View>& container, QPointer<VeltmoorLabel>& caption,
                     QPointer<VeltmoorLabel>& name, const QString& title) {
        container = new platform::View(content);
        caption = new VeltmoorLabel(container);
        caption->setFontSize(11);
        caption->setTextWeight(TextStyle::medium);
        caption->setText(title);
        caption->setTextColor(UIColor::standardGray());
        name = new VeltmoorLabel(container);
        name->setFontSize(12);
        name->setAdjustsFontSizeToFitWidth(true);
        name->setMinimumScaleFactor(0.7);
    };
    party(buyerInfoContainer, buyerLabel, buyerNameLabel, QStringLiteral("BUYER"));
    party(sellerInfoContainer, sellerLabel, sellerNameLabel, QStringLiteral("SELLER"));

    // As the row comes out of its layout: taps on the row and on the link, the light name weight and a seller
    // name that may shrink to half its size.
    QPointer<HistoricalTransactionTableViewCell> self(this);
    // Both handlers hold the cell through a QPointer, so a tap delivered after the cell is
    // destroyed does nothing.
    auto* rowTap = new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->cellWasTapped();
    });
    rowTap->setCancelsTouchesInView(false);
    addGestureRecognizer(rowTap);
    platform::Accessibility::setName(externalLinkButton, QStringLiteral("Open record"));
    externalLinkButton->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->linkButtonTapped();
    }));
    sellerNameLabel->setTextWeight(TextStyle::lightest);
    buyerNameLabel->setTextWeight(TextStyle::lightest);
    // Has to follow the party calls, which create the labels and set 0.7; the buyer's name keeps
    // that value.
    sellerNameLabel->setMinimumScaleFactor(0.5);
}

void HistoricalTransactionTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double inset = 12;
    // With a content width of 375 this is 351. The price then starts at 187.5 and is 149.5 wide,
    // so it ends at 337, 8 before the icon at 345.
    const double width = bounds.width() - 2 * inset;
    const double icon = 18;
    const double top = 50;
    apartment->setFrame(QRectF(inset, 0, width * 0.22, top));
    saleDate->setFrame(QRectF(inset + width * 0.22, 0, width * 0.28, top));
    price->setFrame(QRectF(inset + width * 0.5, 0, width * 0.5 - icon - 8, top));
    externalLinkButton->setFrame(QRectF(bounds.width() - inset - icon, (top - icon) / 2, icon, icon));
    QList<platform::View*> shownParties;
    for (platform::View* container : { buyerInfoContainer.data(), sellerInfoContainer.data() }) {
        if (!container->isHiddenView())
            shownParties.append(container);
    }
    // A row 98 high leaves 48: two visible parties get 24 each, placed at 44 and 68 after the
    // shift by 6, while a single one gets all 48 at 44. A row lower than 50 leaves 0.
    const double rest = std::max(0.0, bounds.height() - top);
    double y = top;
    for (platform::View* container : shownParties) {
        const double height = rest / shownParties.size();
        container->setFrame(QRectF(inset, y - 6, width, height));
        y += height;
    }
    // Runs after the containers have their frames, since the label sizes come from the containers'
    // bounds. Positions are relative to the container, and the name starts where the 60 wide
    // caption ends.
    for (auto [caption, name] : { std::pair { buyerLabel.data(), buyerNameLabel.data() },
             std::pair { sellerLabel.data(), sellerNameLabel.data() } }) {
        const QRectF box
            = caption->superview() ? static_cast<platform::View*>(caption->parentWidget())->bounds() : QRectF();
        caption->setFrame(QRectF(0, 0, 60, std::min(box.height(), 20.0)));
        name->setFrame(QRectF(60, 0, std::max(0.0, box.width() - 60), std::min(box.height(), 20.0)));
    }
    separator->setFrame(QRectF(0, bounds.height() - 1, bounds.width(), 1));
}

void HistoricalTransactionTableViewCell::cellWasTapped()
{
    if (auto* receiver = delegate.get())
        receiver->historicalTransactionTableViewCellTapped();
}

void HistoricalTransactionTableViewCell::linkButtonTapped()
{
    // Empty for a sale without a link, whose icon is hidden as well.
    if (!url)
        return;
    if (auto* receiver = delegate.get())
        receiver->historicalTransaction(this, *url);
}

// The key is searched in the lower-cased text, so one with capital letters finds nothing. The
// upper-cased text comes back with or without a match, and setUpAppearance uses it for both cases.
HistoricalTransactionTableViewCell::Emphasised HistoricalTransactionTableViewCell::emphasisedUpperCased(
    const QString& text, const QString& key)
{
    const Located located = locate(text, upperCased, lowerCased, key);
    return { located.shown, located.span };
}

platform::AttributedString HistoricalTransactionTableViewCell::emphasised(
    const QString& text, const QList<TextSpan>& spans)
{
    platform::AttributedString result(text);
    const int characters = platform::text::graphemeCount(text);
    for (const TextSpan& span : spans) {
        // Spans are cut to the text and dropped when nothing is left, so the offset conversion
        // gets only positions from 0 to the character count.
        const int location = std::clamp(span.location, 0, characters);
        const int end = std::clamp(span.location + span.length, location, characters);
        if (end <= location)
            continue;
        platform::TextAttributes faded;
        faded.backgroundColor = Constants::Colors::fadedBrightGreen();
        // The attributed range is a start and a length in UTF-16 units, which part from the
        // character count as soon as a character takes more than one unit.
        const qsizetype from = platform::text::utf16OffsetOfGrapheme(text, location);
        const qsizetype to = platform::text::utf16OffsetOfGrapheme(text, end);
        result.addAttributes(faded, platform::TextRange { from, to - from });
    }
    return result;
}

// The price is searched as shown ("$1,250,000") and as a plain number ("$1250000.0"), so typed
// digits match with or without grouping. The key "1250" is only in the number form;
// rangeOfQueryInPriceString then finds "1,250" in the shown text, at location 1 with length 5.
HistoricalTransactionTableViewCell::PriceEmphasis HistoricalTransactionTableViewCell::priceEmphasis(
    const HistoricalTransaction& transaction, bool highlight, const QString& key)
{
    PriceEmphasis result;
    const QString& priceText = transaction.salePriceString;
    const QString priceNumber = QStringLiteral("$") + StringExtension::plainNumberText(transaction.salePrice);
    // contains is true for an empty key, which would otherwise count as a match in every price.
    const bool search = highlight && !key.isEmpty();
    if (transaction.sqftPriceString) {
        const QString& perFoot = *transaction.sqftPriceString;
        const QString pricePart = priceText + u' ';
        const QString perFootPart = u'(' + perFoot + kPerFoot;
        const QString perFootNumber
            = QStringLiteral("($") + StringExtension::plainNumberText(transaction.salePriceSQFT) + kPerFoot;
        result.text = pricePart + perFootPart;
        const QString searchA = priceText.toLower() + QStringLiteral(" (") + perFoot.toLower() + kPerFoot;
        const QString searchB = (priceNumber + QStringLiteral(" ") + perFootNumber).toLower();
        // This test reads the joined text, while the spans are sought part by part: a key across
        // both parts, such as "000 ($1", matches but gives no span.
        result.matched = search && (searchA.contains(key) || searchB.contains(key));
        if (!result.matched)
            return result;
        // Each part's position is looked for case-sensitively in what the part shows.
        if (const Located inPrice = locate(priceText, asIs, asIs, key); inPrice.found) {
            if (inPrice.span)
                result.spans.append(*inPrice.span);
        } else if (priceNumber.contains(key)) {
            if (auto span = shifted(StringExtension::rangeOfQueryInPriceString(priceText, key), 0))
                result.spans.append(*span);
        }
        // Spans of the second part are counted from its own start. In "$1,250,000 ($1,150/FT²)"
        // the offset is 11, so the key "115", at location 2 with length 4 in that part, moves to
        // 13.
        const int offset = platform::text::graphemeCount(pricePart);
        if (const Located inPerFoot = locate(perFootPart, asIs, asIs, key); inPerFoot.found) {
            if (inPerFoot.span)
                result.spans.append(*shifted(*inPerFoot.span, offset));
        } else if (perFootNumber.contains(key)) {
            if (auto span = shifted(StringExtension::rangeOfQueryInPriceString(perFootPart, key), offset))
                result.spans.append(*span);
        }
        return result;
    }
    result.text = priceText;
    const QString lowerPrice = priceText.toLower();
    result.matched = search && (lowerPrice.contains(key) || priceNumber.toLower().contains(key));
    if (!result.matched)
        return result;
    // Without a price per foot the text is searched in lower case, so the key also finds capital
    // letters, while the shown form keeps them.
    if (const Located inPrice = locate(priceText, asIs, lowerCased, key); inPrice.found) {
        if (inPrice.span)
            result.spans.append(*inPrice.span);
    } else {
        // The lower-cased price text has the characters of the shown one.
        const TextSpan span = StringExtension::rangeOfQueryInPriceString(lowerPrice, key);
        // The span was counted in the lower-cased text but is applied to the shown one, which only
        // fits when both have the same number of characters.
        if (platform::text::graphemeCount(lowerPrice) == platform::text::graphemeCount(priceText) && span.length > 0)
            result.spans.append(span);
    }
    return result;
}

void HistoricalTransactionTableViewCell::setUpAppearance(
    const HistoricalTransaction& transaction, bool highlight, const QString& highlightedKey)
{
    const bool search = highlight && !highlightedKey.isEmpty();
    // A reused row may still have the grey of a missing apartment number.
    apartment->setTextColor(UIColor::black());

    if (transaction.url) {
        url = transaction.url;
        externalLinkButton->setHidden(false);
        externalLinkButton->setTintColor(Constants::Colors::tradewindColor());
        externalLinkButton->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        externalLinkButton->setImage(
            UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::ExternalLink).value_or(QImage()));
    } else {
        externalLinkButton->setHidden(true);
        // Keeps a reused row from opening the document of the sale it showed before.
        url.reset();
    }

    auto name = [&](const std::optional<QString>& value, VeltmoorLabel* label, platform::View* container) {
        if (!value) {
            // Hides the caption along with the name; layoutSubviews then gives the party no share
            // of the height.
            container->setHidden(true);
            return;
        }
        const bool matches = search && value->toLower().contains(highlightedKey);
        if (matches) {
            const Emphasised shown = emphasisedUpperCased(*value, highlightedKey);
            label->setNumberOfLines(1);
            // A key that covers only part of a character matches without a span; the text is then
            // set with no emphasis.
            label->setAttributedText(emphasised(shown.text, shown.span ? QList { *shown.span } : QList<TextSpan>()));
        } else {
            label->setText(*value);
        }
        container->setHidden(false);
    };
    name(transaction.buyerName, buyerNameLabel, buyerInfoContainer);
    name(transaction.sellerName, sellerNameLabel, sellerInfoContainer);

    if (transaction.apartmentNumber.isEmpty()) {
        // An empty number is normal for these two types and reads "HOUSE" in black; for other
        // types it counts as missing and reads "NA" in grey.
        const bool house = transaction.propertyType == PropertyType::singleFamilyTownhouse
            || transaction.propertyType == PropertyType::multiFamilyTownhouse;
        apartment->setText(house ? QStringLiteral("HOUSE") : QStringLiteral("NA"));
        apartment->setTextColor(house ? UIColor::black() : kLightGray);
    } else {
        const Emphasised shown = emphasisedUpperCased(transaction.apartmentNumber, highlightedKey);
        if (search && transaction.apartmentNumber.toLower().contains(highlightedKey)) {
            apartment->setNumberOfLines(1);
            apartment->setAttributedText(
                emphasised(shown.text, shown.span ? QList { *shown.span } : QList<TextSpan>()));
        } else {
            apartment->setText(shown.text);
        }
    }
    apartment->setAdjustsFontSizeToFitWidth(true);

    if (!transaction.saleDate.isEmpty()) {
        const Emphasised shown = emphasisedUpperCased(transaction.saleDate, highlightedKey);
        if (search && transaction.saleDate.toLower().contains(highlightedKey)) {
            saleDate->setNumberOfLines(0);
            saleDate->setAttributedText(emphasised(shown.text, shown.span ? QList { *shown.span } : QList<TextSpan>()));
        } else {
            // A row reused from a match had its lines opened: an unmatched value keeps to the one line a new
            // row has, or a cleared search left prices wrapped over two.
            saleDate->setNumberOfLines(1);
            saleDate->setText(shown.text);
        }
    }

    const PriceEmphasis priceShown = priceEmphasis(transaction, highlight, highlightedKey);
    if (priceShown.matched) {
        price->setNumberOfLines(0);
        price->setAttributedText(emphasised(priceShown.text, priceShown.spans));
    } else {
        // Both branches set the line count, because a reused row may come from either.
        price->setNumberOfLines(1);
        price->setText(priceShown.text);
    }
    price->setAdjustsFontSizeToFitWidth(true);
}
