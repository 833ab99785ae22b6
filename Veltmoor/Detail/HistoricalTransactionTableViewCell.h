#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class ImageView;
class Label;
} // namespace platform
class HistoricalTransaction;
class HistoricalTransactionTableViewCell;
class VeltmoorLabel;

// A span of a text counted in characters (grapheme clusters).
struct TextSpan
{
    int location = 0;
    int length = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Where the row's search emphasis goes. Spans are counted in characters and always lie inside the text they
// were computed for.
namespace StringExtension {

// Character offset where the first literal (code-unit exact, letter case exact) occurrence of `text` starts;
// none when it does not occur or is empty.
std::optional<int> indexOfString(const QString& string, const QString& text);
// The characters of a formatted price ("$1,250,000", "($1,150/FT²)") that a typed number ("125") covers: from
// the first occurrence of the query's first character, the typed characters and the separators "," "$" "(" ")"
// between them. Location 0, length 0 when the query is empty or its first character is not in the text.
TextSpan rangeOfQueryInPriceString(const QString& priceString, const QString& query);
// A number as its shortest round-trip decimal text, without grouping, always with a fraction: 12 is "12.0",
// 12.5 is "12.5", 1250000 is "1250000.0".
QString plainNumberText(double value);

} // namespace StringExtension

class HistoricalTransactionTableViewCellDelegate
{
public:
    virtual ~HistoricalTransactionTableViewCellDelegate() = default;
    virtual void historicalTransactionTableViewCellTapped() = 0;
    virtual void historicalTransaction(
        HistoricalTransactionTableViewCell* tableViewCell, const QString& shouldOpenDocumentURL)
        = 0;
};

// One recorded sale: the apartment, the month of the sale, the price with its price per square foot, the buyer
// and the seller and a link to the recorded document. With a search key the matching part of each text is
// emphasised with a faded green background.
class HistoricalTransactionTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit HistoricalTransactionTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> apartment;
    QPointer<platform::Label> saleDate;
    QPointer<platform::Label> price;
    QPointer<platform::View> separator;
    QPointer<platform::ImageView> externalLinkButton;
    QPointer<platform::View> sellerInfoContainer;
    QPointer<VeltmoorLabel> sellerLabel;
    QPointer<VeltmoorLabel> sellerNameLabel;
    QPointer<platform::View> buyerInfoContainer;
    QPointer<VeltmoorLabel> buyerLabel;
    QPointer<VeltmoorLabel> buyerNameLabel;
    WeakDelegate<HistoricalTransactionTableViewCellDelegate> delegate;
    std::optional<QString> url;

    void linkButtonTapped();
    void cellWasTapped();
    // `highlightedKey` is the lower-cased search text.
    void setUpAppearance(
        const HistoricalTransaction& transaction, bool highlight = false, const QString& highlightedKey = QString());

    // A text shown with an optional emphasis span (in characters of `text`).
    struct Emphasised
    {
        QString text;
        std::optional<TextSpan> span;
    };
    // `text` shown upper-cased and searched lower-cased, character by character, so that a case change that
    // alters a character's length (ß, İ) moves no span onto other characters: a match that covers only part of
    // such a character is cut back to the whole characters it covers, or gives no span.
    static Emphasised emphasisedUpperCased(const QString& text, const QString& key);
    // What the price label shows and where its emphasis lies: `matched` false when the key is in neither of the
    // price's search forms.
    struct PriceEmphasis
    {
        bool matched = false;
        QString text;
        QList<TextSpan> spans;
    };
    static PriceEmphasis priceEmphasis(const HistoricalTransaction& transaction, bool highlight, const QString& key);
    // The text with a faded green background on each span.
    static platform::AttributedString emphasised(const QString& text, const QList<TextSpan>& spans);

protected:
    void layoutSubviews() override;
};
