/*
 * Hosts a titled input in a table row and relays between it and the owner's closures.
 * registerNib() supplies the view tree, awakeFromNib() loads it and makes the cell the input's
 * delegate, and from then on the input's questions and reports arrive through the delegate
 * methods. A question without a closure gets a default answer; a report is dropped when its
 * closure is unset or the input's tag names no kind.
 */
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TextView.h"

#include <algorithm>

namespace anchors = platform::AnchorLayout;

namespace {

// The kind of input the view's tag names; none for a tag outside the kinds (negative ones too).
std::optional<TextInputViewType> inputType(const TextInputView* view)
{
    return TextInputViewType::fromRawValue(view->tag());
}

} // namespace

void TextInputTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("TextInputTableViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            auto* input = new TextInputView;
            content->addSubview(input);
            anchors::pinEdges(input, content);
            // The outlet is filled only when the owner is a cell of this class; the view is
            // returned either way.
            if (auto* cell = qobject_cast<TextInputTableViewCell*>(owner))
                cell->textInputView = input;
            return content;
        });
}

TextInputTableViewCell::TextInputTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

QSizeF TextInputTableViewCell::cellHeight(const QString& text, double maxWidth)
{
    // Measured the way the row's text view lays its text out (its insets and margins included): a row
    // measured any other way came out a line short and showed a scroll bar.
    static platform::TextView* const measure = new platform::TextView;
    // One measuring view serves all calls, so font and text are set before each measurement.
    measure->setFont(InputTextView::textViewFont());
    measure->setText(text);
    const QSizeF size = measure->sizeThatFits(QSizeF(maxWidth, 0));
    // The cap applies to the text alone, before the 72 points above and 18 below are added: text
    // 100 high gives a row of 190, text 300 high gives 330.
    return QSizeF(size.width(), std::min(size.height(), maxHeight) + textViewTopOffset + textViewBottomOffset);
}

void TextInputTableViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    // Loading runs the nib's builder, which fills textInputView, so the delegate can be set only
    // afterwards.
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("TextInputTableViewCell"));
    textInputView->delegate = this;
}

void TextInputTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!textInputView)
        return;
    textInputView->setTextViewHeight(frame().height() - textViewTopOffset);
    textInputView->layoutIfNeeded();
}

QStringList TextInputTableViewCell::tags(TextInputView*)
{
    return tagsClosure ? tagsClosure() : QStringList();
}

QList<TagViewMode> TextInputTableViewCell::tagViewModes(TextInputView*)
{
    return tagViewModesClosure ? tagViewModesClosure() : QList<TagViewMode>();
}

void TextInputTableViewCell::textInputViewIsEntering(TextInputView* view, const QString& text)
{
    const std::optional<TextInputViewType> type = inputType(view);
    if (type && isEnteringTextClosure)
        isEnteringTextClosure(text, *type);
}

void TextInputTableViewCell::textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text)
{
    // The kind is read from the tag at each report, so a tag changed on a reused row counts at
    // once.
    const std::optional<TextInputViewType> type = inputType(view);
    if (type && didEnterTextClosure)
        didEnterTextClosure(text, *type);
}

void TextInputTableViewCell::textInputViewRemoveTagAtRow(TextInputView* view, int row)
{
    // The closure takes no kind; the tag is looked at only to drop reports from an input of no
    // known kind.
    if (inputType(view) && removeTagClosure)
        removeTagClosure(row);
}

bool TextInputTableViewCell::textInputViewShouldBeginEditing(TextInputView*, QWidget*)
{
    // Without a closure editing is allowed.
    return shouldBeginEditingClosure ? shouldBeginEditingClosure() : true;
}
