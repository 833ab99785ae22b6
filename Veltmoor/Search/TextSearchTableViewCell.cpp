/*
 * Builds the text-search row and turns what happens in its field and its two-way selector into
 * calls on the cell's delegate. The constructor makes both controls and registers the cell as
 * their listener; setUpAppearance then fills them from a SearchModel. Edits pass through
 * textFieldShouldChangeCharacters, which reports the text the field is about to hold. Nothing is
 * written back to the model here, so storing a change is left to the delegate.
 */
#include "Veltmoor/Search/TextSearchTableViewCell.h"

#include "platform/core/Text.h"
#include "platform/ui/HardwareKeys.h"

#include <QPointer>

TextSearchTableViewCell::TextSearchTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    m_bgView = new platform::View(QRectF(0, 0, 335, 100), contentView());
    m_bgView->setBackgroundColor(Qt::white);
    m_searchTermsBar = new platform::TextField(m_bgView);
    m_searchTermsBar->setFrame(QRectF(0, 0, 335, 40));
    m_searchTermsBar->setPlaceholder(QStringLiteral("Search terms"));
    m_searchTermsBar->setAccessibilityIdentifier(QStringLiteral("Text Search Input"));
    m_searchTermsBar->setDelegate(this);
    m_slideSelector = new SlideSelectionView(QRectF(0, 56, 335, 32), m_bgView);
    m_slideSelector->delegate = this;
    m_slideSelector->baseDelegate = this;
    // The position in `selections` is the index the selector works with: 0 for any term, 1 for all
    // terms.
    m_slideSelector->setupSubview(selections);
    viewSource = this;
}

void TextSearchTableViewCell::setUpAppearance(const SearchModel& searchModel)
{
    m_searchTermsBar->setText(searchModel.textSearchTerms());
    const std::optional<bool>& allWords = searchModel.textSearchAllWords();
    // An unset choice is shown as index 0, the same as a stored false; only the report below tells
    // the two apart.
    m_slideSelector->setCurrentSelection(allWords.value_or(false) ? 1 : 0);
    // Moving the selector from code tells nobody: a stored choice is reported once here, as a tap on it
    // would be; an unset one stays unset.
    if (allWords && delegate)
        delegate->textSearchCellDidSetTextSearchAllWords(*allWords);
}

void TextSearchTableViewCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    const double width = m_bgView->frame().width();
    m_searchTermsBar->setFrame(QRectF(0, 0, width, 40));
    // The field ends at 40 and the selector starts at 56, which leaves a gap of 16. The
    // constructor uses the same figures.
    m_slideSelector->setFrame(QRectF(0, 56, width, 32));
}

void TextSearchTableViewCell::slideSelectionView(SlideSelectionView*, int didSelect)
{
    if (delegate)
        delegate->textSearchCellDidSetTextSearchAllWords(didSelect == 1);
}

void TextSearchTableViewCell::textFieldDidBeginEditing(platform::TextField*)
{
    if (delegate)
        delegate->textSearchCellWillBeginEditing();
}

bool TextSearchTableViewCell::textFieldShouldReturn(platform::TextField* textField)
{
    // The terms are kept as typed; Return ends the editing and runs the form's main action (SHOW).
    QPointer<platform::TextField> field(textField);
    // Giving up focus can run other code that destroys the field, so the guarded pointer is tested
    // again before the key is passed on.
    if (field)
        field->resignFirstResponder();
    if (field)
        platform::HardwareKeys::passReturnToScreen(field);
    return false;
}

bool TextSearchTableViewCell::textFieldShouldChangeCharacters(
    platform::TextField* textField, platform::TextRange range, const QString& replacement)
{
    // Works out the text as it will be after the edit, since the field still holds the old one:
    // "loft" with " bed" inserted at 4 gives "loft bed".
    QString text = textField->text();
    text.replace(range.location, range.length, replacement);
    // The limit counts graphemes, so a character made of several code units counts once.
    if (platform::text::graphemeCount(text) <= MaximumQueryLength) {
        if (delegate)
            delegate->textSearchCellDidUpdateText(text);
        return true;
    }
    // A paste past the limit keeps its first characters.
    text = platform::text::graphemeSubstring(text, 0, MaximumQueryLength);
    // 198 characters plus a paste of 5 make 203 and are cut to 200. The field is set by hand here,
    // and the false below keeps it from applying the edit a second time.
    textField->setText(text);
    if (delegate)
        delegate->textSearchCellDidUpdateText(text);
    return false;
}
