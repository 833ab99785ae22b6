/*
 * Builds a titled input block from a nib made in code and shows one input at a time: a field, a
 * text view or a tag list. The constructor loads that nib by name and uses its outlets at once, so
 * registerNib has to run before the first block is made. After that m_type decides which input is
 * shown, read and focused. Edits come in through the private delegate callbacks, which refresh the
 * required marker and, for typed text, the count, then hand the text to the owner's delegate.
 * Wanted heights go out through heightChanged, and the owner is expected to act on them.
 */
#include "VeltmoorUI/TextInputView.h"

#include "VeltmoorUI/Extension/StringRangeExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Text.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

// Shared by the title, the input container and the tag list, so their left edges line up.
constexpr double kSideInset = 20;
constexpr double kTagListTop = 18;
// The tag list grows with its content up to this height; beyond it, reloadTagContainerView scrolls
// to the last item.
constexpr double kMaxTagListHeight = 60;

// Matches only constraints in which the view is the first item. One where it is merely the
// reference, such as the message label's left edge pinned to the marker, is passed over, so
// changing the result never moves a neighbour. Null means the view has no such constraint.
platform::AnchorConstraint* findConstraint(QWidget* view, Attribute attribute)
{
    for (platform::AnchorConstraint* c : anchors::constraintsOf(view)) {
        if (c->firstItem() == view && c->firstAttribute() == attribute)
            return c;
    }
    return nullptr;
}

} // namespace

QColor TextInputView::requiredColor()
{
    return UIColor::red234();
}

// The marker's red at 5% opacity, light enough to lie behind the whole block.
QColor TextInputView::requiredBgColor()
{
    QColor color = UIColor::red234();
    color.setAlphaF(0.05f);
    return color;
}

void TextInputView::registerNib()
{
    // The factory builds a new view tree on each call. Outlets and callbacks are wired only if the
    // owner is a TextInputView; for another owner the bare tree is returned.
    platform::NibRegistry::shared().registerNib(QStringLiteral("TextInputView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        auto* bar = new platform::View(content);
        anchors::pinEdge(bar, Attribute::left, content);
        anchors::pinEdge(bar, Attribute::right, content);
        anchors::pinEdge(bar, Attribute::top, content);
        anchors::setSize(bar, Attribute::height, 28);
        auto* title = new platform::Label(bar);
        anchors::pinEdge(title, Attribute::left, bar, kSideInset);
        // The title and the shrink button both sit 2 below the bar's centre. The marker and the
        // message follow the title's centre, so moving the title moves them too, but not the
        // button.
        anchors::pinEdge(title, Attribute::centerY, bar, 2);
        anchors::setSize(title, Attribute::height, 18);
        auto* required = new platform::View(bar);
        required->setBackgroundColor(requiredColor());
        required->setCornerRadius(3);
        anchors::pin(required, Attribute::left, title, Attribute::right, 4);
        anchors::pin(required, Attribute::centerY, title, Attribute::centerY);
        anchors::setSize(required, QSizeF(6, 6));
        auto* shrink = new platform::Button(platform::Button::Type::custom, bar);
        if (const auto chevron = UIImage::named(QStringLiteral("chevronUp")))
            shrink->setImage(*chevron);
        anchors::pinEdge(shrink, Attribute::right, bar, -12);
        anchors::pinEdge(shrink, Attribute::centerY, bar, 2);
        anchors::setSize(shrink, QSizeF(24, 24));
        auto* invalid = new platform::Label(bar);
        invalid->setTextAlignment(platform::TextAlignment::Right);
        // The message gets the width left between marker and button. With a bar 320 wide and a
        // title 100 wide, the title ends at 120, the marker covers 124 to 130, and the message
        // runs from 138 to 280, just before the button at 284.
        anchors::pin(invalid, Attribute::left, required, Attribute::right, 8);
        anchors::pin(invalid, Attribute::right, shrink, Attribute::left, -4);
        anchors::pin(invalid, Attribute::centerY, title, Attribute::centerY);
        anchors::setSize(invalid, Attribute::height, 16);

        auto* container = new platform::View(content);
        anchors::pinEdge(container, Attribute::left, content, kSideInset);
        anchors::pinEdge(container, Attribute::right, content, -kSideInset);
        // The container takes what is left under the 28-high bar: 52 when the content is 80 high.
        anchors::pin(container, Attribute::top, bar, Attribute::bottom);
        anchors::pinEdge(container, Attribute::bottom, content);
        auto* field = new platform::TextField(container);
        anchors::pinEdge(field, Attribute::left, container);
        anchors::pinEdge(field, Attribute::right, container);
        anchors::pinEdge(field, Attribute::top, container, 4);
        anchors::setSize(field, Attribute::height, 32);
        auto* text = new platform::TextView(container);
        // Only the left, right and top edges are pinned below, so the height stays free until
        // setTextViewHeight adds a constraint. The starting width matters as well: sizeThatFits
        // measures against the current frame, which is this one until a layout pass has run.
        text->setFrame(QRectF(0, 0, 280, 36));
        text->setBackgroundColor(Qt::transparent);
        anchors::pinEdge(text, Attribute::left, container);
        anchors::pinEdge(text, Attribute::right, container);
        anchors::pinEdge(text, Attribute::top, container);

        if (auto* view = qobject_cast<TextInputView*>(owner)) {
            view->requiredView = required;
            view->shrinkButton = shrink;
            view->titleLabel = title;
            view->invalidMessageLabel = invalid;
            view->titleBarView = bar;
            view->textField = field;
            view->textView = text;
            view->textContainerView = container;
            // The delegate bases are inherited privately; the conversion compiles here because the
            // lambda sits inside a member function.
            field->setDelegate(view);
            text->setDelegate(view);
            shrink->addTarget(
                platform::ControlEvent::touchUpInside,
                [view](
                    platform::Control* sender) { view->shrinkButtonTouched(static_cast<platform::Button*>(sender)); },
                view);
        }
        return content;
    });
}

TextInputView::TextInputView(QWidget* parent)
    : platform::View(parent)
{
    // Comes first, because the lines below use the outlets it fills.
    UIViewExtension::loadNib(this, QStringLiteral("TextInputView"));
    setBackgroundColor(Qt::white);
    titleLabel->setFont(UIFont::boldFont(12));
    titleLabel->setTextColor(UIColor::gray96());
    invalidMessageLabel->setFont(UIFont::regularFont(10));
    invalidMessageLabel->setTextColor(requiredColor());
    invalidMessageLabel->setHidden(true);
    requiredView->setHidden(true);
    shrinkButton->setHidden(true);
    textView->setPlaceholderColor(UIColor::placeHolder());
    textField->setFont(UIFont::regularFont(13));
    textView->setFont(UIFont::regularFont(13));
    textView->setPlaceholderFont(UIFont::regularFont(13));
    textField->setTextColor(UIColor::gray96());
    textView->setTextColor(UIColor::gray96());
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::ended)
            setSubviewFirstResponder();
    });
    // The recognizer covers the whole block, so it must leave touches to the field, the list and
    // the button beneath it.
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
    // The first call creates the list, which takes its frame from textContainerView and so needs
    // the nib loaded. The list becomes a child of the block itself, not of the container, and is
    // pinned accordingly later.
    addSubview(tagContainerView());
    m_tagContainerView->setHidden(true);
    setSubviewType(subviewType::none);
}

// Child widgets are destroyed by the QWidget base after this body has run. Until then they would
// hold pointers to a block whose own members are already gone, so the callbacks are cut here
// first.
TextInputView::~TextInputView()
{
    if (textField)
        textField->setDelegate(nullptr);
    if (textView)
        textView->setDelegate(nullptr);
    if (m_tagContainerView) {
        m_tagContainerView->dataSource = nullptr;
        m_tagContainerView->delegate = nullptr;
    }
}

TagListView* TextInputView::tagContainerView()
{
    // Creating the list here lets the setters that need it run in any order, as long as
    // textContainerView exists.
    if (!m_tagContainerView) {
        m_tagContainerView = new TagListView(textContainerView->frame());
        m_tagContainerView->dataSource = this;
        m_tagContainerView->delegate = this;
        m_tagContainerView->setSeparatorHidden(true);
        m_tagContainerView->set(UIColor::tradewindLight());
        m_tagContainerView->setTextFieldPlaceholder(defaultTagPlaceholder);
    }
    return m_tagContainerView;
}

// ---- Choosing and sizing the input

void TextInputView::setSubviewType(subviewType type)
{
    // All three inputs are hidden and switched off first, then the chosen one is turned on, so two
    // are never shown together. With none, just the title bar remains. The direct uses of
    // m_tagContainerView below rely on the accessor call a few lines down having created it.
    m_type = type;
    textField->setHidden(true);
    textView->setHidden(true);
    tagContainerView()->setHidden(true);
    textField->setUserInteractionEnabled(false);
    textView->setUserInteractionEnabled(false);
    m_tagContainerView->setUserInteractionEnabled(false);
    switch (type) {
    case subviewType::none:
        break;
    case subviewType::textView: {
        // The text view takes touches only while it is edited.
        const QSizeF measured = sizeThatFits(m_textViewHeight, textView);
        // Only the size changes; the top left corner stays. No height is reported from this case:
        // for the text view that is done by setText and shrinkButtonTouched.
        textView->setFrame(QRectF(textView->frame().topLeft(), measured));
        // A height its owner gave it takes over again at the next layout pass, which a row shown again at
        // the same size would not otherwise have.
        if (findConstraint(textView, Attribute::height)) {
            if (auto* holder = qobject_cast<platform::View*>(textView->parentWidget()))
                holder->setNeedsLayout();
        }
        textView->setHidden(false);
        break;
    }
    case subviewType::tagListView:
        // Lays out and measures the list while it is still hidden, and reports its height through
        // heightChanged.
        setupTagContainerView();
        m_tagContainerView->setHidden(false);
        m_tagContainerView->setUserInteractionEnabled(true);
        break;
    case subviewType::textField:
        if (heightChanged)
            heightChanged(textField->frame().height());
        textField->setHidden(false);
        textField->setUserInteractionEnabled(true);
        break;
    }
}

QSizeF TextInputView::sizeThatFits(double limit, platform::TextView* view) const
{
    // A copy is kept because the view may hold the placeholder for a moment. The checks below must
    // look at the original text, and an empty text is put back after measuring, so the method
    // leaves the view's text as it found it.
    const QString text = view->text();
    // An empty view is as tall as its placeholder.
    if (text.isEmpty())
        view->setText(view->placeholder());
    const double width = view->frame().width();
    const double fitted = view->sizeThatFits(QSizeF(width, limit)).height();
    if (text.isEmpty())
        view->setText(text);
    // The limit is applied again to the result: with a limit of 60, a fitted height of 84 gives 60
    // and one of 31 stays 31. The width is the view's own and is not changed.
    return QSizeF(width, std::min(limit, fitted));
}

// An existing height constraint gets a new constant instead of a second constraint beside it,
// since two fixed heights on one view would contradict each other.
void TextInputView::setHeightConstraint(QWidget* view, double height)
{
    if (platform::AnchorConstraint* c = findConstraint(view, Attribute::height))
        c->setConstant(height);
    else
        anchors::setSize(view, Attribute::height, height);
}

void TextInputView::setupTagContainerView()
{
    // Brings the frames up to date, since the next line calculates from them.
    layoutIfNeeded();
    // The room below the title bar and the gap. A block 80 high with its container at 28 leaves 80
    // - 28 - 18 = 34. In a block lower than 46 the result is negative, hence the floor of 0 where
    // it is used.
    const double height = frame().height() - textContainerView->frame().top() - kTagListTop;
    TagListView* list = m_tagContainerView;
    // Old constraints go first, so that calling this again for a block that switches back to the
    // list does not stack a second set.
    anchors::removeConstraints(list);
    anchors::pinEdge(list, Attribute::left, this, kSideInset);
    anchors::pinEdge(list, Attribute::right, this, -kSideInset);
    anchors::pin(list, Attribute::top, titleBarView, Attribute::bottom, kTagListTop);
    anchors::setSize(list, Attribute::height, std::max(0.0, height));
    // Gives the list its real width before its content is measured. The height set above is
    // provisional; the next call replaces it with the measured one if they differ.
    layoutIfNeeded();
    upateTagContainerViewHeight();
}

void TextInputView::upateTagContainerViewHeight()
{
    TagListView* list = tagContainerView();
    // Content 34 high gives 34, content 84 high gives 60.
    const double height = std::min(kMaxTagListHeight, list->viewHeight());
    if (list->frame().height() != height)
        setHeightConstraint(list, height);
    // Reported on every call, even if the height is the same as before.
    if (heightChanged)
        heightChanged(height);
    layoutIfNeeded();
    list->layoutIfNeeded();
}

void TextInputView::setTextViewHeight(double height)
{
    // Sets a fixed height, unlike setMaxTextViewHeight, which just changes the limit used for
    // measuring. On the list it lasts until upateTagContainerViewHeight next finds a different
    // content height.
    setHeightConstraint(textView, height);
    setHeightConstraint(tagContainerView(), height);
}

void TextInputView::reloadTagContainerView()
{
    TagListView* list = tagContainerView();
    // The data is reloaded first, because the height and the item count below are both read from
    // the reloaded list.
    list->collectionView()->reloadData();
    upateTagContainerViewHeight();
    const int items = list->collectionView()->numberOfItems(0);
    // An empty list would otherwise be asked to scroll to row -1. With 4 items the target is row
    // 3.
    if (items >= 1)
        list->collectionView()->scrollToItem(
            platform::IndexPath(0, items - 1), platform::CollectionView::ScrollPosition::bottom, true);
}

// ---- Title, counter and required display

void TextInputView::setViewTitle(const QString& title, const std::optional<QString>& invalid)
{
    // The bare title is kept apart from the label's text, so updateCountLabel can build the label
    // anew each time instead of adding a count to a title that already has one.
    m_title = title;
    titleLabel->setText(title);
    titleLabel->sizeToFit();
    titleLabel->invalidateIntrinsicContentSize();
    invalidMessageLabel->setText(invalid.value_or(QString()));
    textField->setAccessibilityIdentifier(title + QStringLiteral(" textField"));
}

bool TextInputView::updateCountLabel(const std::optional<QString>& text)
{
    // No value means the current mode has no single text to count; the title is left alone. An
    // empty string is different and counts as 0.
    if (!text)
        return false;
    // Counts characters as the user sees them, so an emoji made of several code units is 1.
    const int count = platform::text::graphemeCount(*text);
    if (showCharacterCountInfo) {
        // With the title "Notes", 12 characters and a limit of 2000, this shows "Notes (12/2000)".
        titleLabel->setText(QStringLiteral("%1 (%2/%3)").arg(m_title).arg(count).arg(maxCharacterCount));
        titleLabel->sizeToFit();
        titleLabel->invalidateIntrinsicContentSize();
    }
    // Tells the caller whether the text fits, whether or not the count is displayed. A text
    // exactly at the limit still fits.
    return maxCharacterCount >= count;
}

void TextInputView::showRequiredInputValid(bool valid)
{
    // An optional input is never marked, so callers can report its state without checking first.
    if (!m_isRequired)
        return;
    const QColor color = valid ? UIColor::gray96() : requiredColor();
    titleLabel->setTextColor(color);
    invalidMessageLabel->setTextColor(color);
    requiredView->setHidden(valid);
    invalidMessageLabel->setHidden(valid);
}

void TextInputView::setRequiredInput(bool required)
{
    // Shows the marker alone. The message and the red title come with the first
    // showRequiredInputValid(false), for instance when setText is given no text.
    m_isRequired = required;
    requiredView->setHidden(!required);
}

void TextInputView::showInvalidInput(bool invalid)
{
    setBackgroundColor(invalid ? requiredBgColor() : QColor(Qt::white));
}

void TextInputView::showCharacterCount(bool show)
{
    showCharacterCountInfo = show;
    updateCountLabel(getInputedText());
}

std::optional<QString> TextInputView::getInputedText() const
{
    switch (m_type) {
    case subviewType::textView:
        return textView->text();
    case subviewType::textField:
        return textField->text();
    // The tag list has its entries in the delegate and none has no input, so neither yields a text
    // here.
    default:
        return std::nullopt;
    }
}

void TextInputView::setText(const std::optional<QString>& text, const std::optional<QString>& placeholder)
{
    // The field and the text view both get the text whatever the current type, so it is in place
    // if setSubviewType switches between them later.
    textField->setText(text.value_or(QString()));
    textView->setText(text.value_or(QString()));
    showRequiredInputValid(text && !text->isEmpty());
    // No text counts as none: the count never keeps what the input showed before.
    updateCountLabel(text.value_or(QString()));
    tagContainerView()->setTextFieldPlaceholder(placeholder);
    textField->setPlaceholder(placeholder.value_or(QString()));
    textView->setPlaceholder(placeholder.value_or(QString()));
    // Measured after text and placeholder are both set, because an empty text view takes its
    // height from the placeholder.
    const QSizeF measured = sizeThatFits(m_textViewHeight, textView);
    if (heightChanged)
        heightChanged(measured.height());
}

// ---- Other settings

void TextInputView::setTagMode(TagViewMode mode, TagListViewMode listMode)
{
    tagViewMode = mode;
    tagContainerView()->set(listMode);
}

void TextInputView::setTagListViewMode(TagListViewMode mode)
{
    tagContainerView()->set(mode);
}

void TextInputView::showTitleBarView(bool show)
{
    titleBarView->setHidden(!show);
}

void TextInputView::updateLeadingConstraint(double inset)
{
    // The title is pinned to the bar and the container to the content, and both of those start at
    // the same left edge, so one inset keeps the two aligned. The tag list is not moved:
    // setupTagContainerView pins it with kSideInset.
    for (QWidget* view : { static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(textContainerView) }) {
        if (platform::AnchorConstraint* c = findConstraint(view, Attribute::left))
            c->setConstant(inset);
        else
            anchors::pinEdge(view, Attribute::left, nullptr, inset);
    }
    layoutIfNeeded();
    if (platform::View* content = textContainerView->superview())
        content->layoutIfNeeded();
}

void TextInputView::setTextColor(const QColor& color, const std::optional<QColor>& placeholderColor)
{
    textField->setTextColor(color);
    textView->setTextColor(color);
    if (placeholderColor)
        textView->setPlaceholderColor(*placeholderColor);
}

void TextInputView::setTitleTextColor(const QColor& color)
{
    // On a required input this lasts until the next showRequiredInputValid, which sets both
    // colours again.
    titleLabel->setTextColor(color);
    invalidMessageLabel->setTextColor(color);
}

void TextInputView::setSubviewFirstResponder()
{
    switch (m_type) {
    case subviewType::none:
        break;
    case subviewType::textField:
        textField->becomeFirstResponder();
        break;
    case subviewType::textView:
        // The text view takes touches only while it is edited, so a tap on the input reaches it off: it
        // is let in first, or it would refuse to edit and the input would not take the tap at all.
        textView->setUserInteractionEnabled(true);
        textView->becomeFirstResponder();
        break;
    case subviewType::tagListView:
        // Set ahead of the reload, so that the flag is already in place when the list rebuilds its
        // cells.
        m_tagContainerView->activateSearchTextField = true;
        m_tagContainerView->collectionView()->reloadData();
        break;
    }
}

void TextInputView::shrinkButtonTouched(platform::Button* sender)
{
    const QSizeF measured = sizeThatFits(m_textViewHeight, textView);
    if (heightChanged)
        heightChanged(measured.height());
    // Ending the edit runs the should-end callbacks, so the delegate gets the final text after the
    // owner has heard the new height.
    textField->resignFirstResponder();
    textView->resignFirstResponder();
    if (sender)
        sender->setHidden(true);
}

// ---- Field and text view

bool TextInputView::textFieldShouldBeginEditing(platform::TextField* field)
{
    // The delegate may refuse editing; without one, editing is allowed.
    return delegate ? delegate->textInputViewShouldBeginEditing(this, field) : true;
}

bool TextInputView::textFieldShouldChangeCharacters(
    platform::TextField* field, platform::TextRange range, const QString& replacement)
{
    // A newline ends editing and is not inserted, as the field holds one line.
    if (replacement == QLatin1String("\n")) {
        field->resignFirstResponder();
        return false;
    }
    // The field still holds the old text here, so the checks work on what it would contain after
    // the edit.
    const QString text = StringRangeExtension::replacingCharacters(field->text(), range, replacement);
    showRequiredInputValid(!text.isEmpty());
    // An edit past the limit is refused whole, while the text view cuts to fit. With a limit of 5,
    // pasting "xy" after "abcd" makes 6 characters, and the field keeps "abcd".
    if (!updateCountLabel(text))
        return false;
    if (delegate)
        delegate->textInputViewIsEntering(this, text);
    return true;
}

bool TextInputView::textFieldShouldEndEditing(platform::TextField* field)
{
    showRequiredInputValid(!field->text().isEmpty());
    if (delegate)
        delegate->textInputViewDidEnter(this, field->text());
    return true;
}

bool TextInputView::textFieldShouldReturn(platform::TextField* field)
{
    // Ending the edit first means textFieldShouldEndEditing has passed on the text before the
    // delegate is told of the Return.
    field->resignFirstResponder();
    if (delegate)
        delegate->textInputViewDidReturn(this);
    return true;
}

bool TextInputView::textViewShouldTakeReturn(platform::TextView*, bool withControl)
{
    // The delegate is asked only when Control is held. False leaves the key to the text view.
    return withControl && delegate && delegate->textInputViewSendKey(this);
}

bool TextInputView::textViewShouldBeginEditing(platform::TextView* view)
{
    return delegate ? delegate->textInputViewShouldBeginEditing(this, view) : true;
}

void TextInputView::textViewDidBeginEditing(platform::TextView* view)
{
    // Also covers editing that began without setSubviewFirstResponder. textViewShouldEndEditing
    // switches touches off again.
    view->setUserInteractionEnabled(true);
    showRequiredInputValid(!view->text().isEmpty());
}

bool TextInputView::textViewShouldChangeText(
    platform::TextView* view, platform::TextRange range, const QString& replacement)
{
    QString text = StringRangeExtension::replacingCharacters(view->text(), range, replacement);
    bool accepted = true;
    // A paste past the limit is cut to it.
    if (platform::text::graphemeCount(text) > maxCharacterCount) {
        // The cut falls at the end of the combined text. With a limit of 10, pasting "12345" after
        // "abcdefgh" gives "abcdefgh12". The view is given that text directly, and false is
        // returned so that the same edit is not applied on top of it.
        text = platform::text::firstGraphemes(text, maxCharacterCount);
        view->setText(text);
        accepted = false;
    }
    showRequiredInputValid(!text.isEmpty());
    updateCountLabel(text);
    if (accepted && delegate)
        delegate->textInputViewIsEntering(this, text);
    return accepted;
}

void TextInputView::textViewDidChange(platform::TextView* view)
{
    showRequiredInputValid(!view->text().isEmpty());
}

bool TextInputView::textViewShouldEndEditing(platform::TextView* view)
{
    showRequiredInputValid(!view->text().isEmpty());
    if (delegate)
        delegate->textInputViewDidEnter(this, view->text());
    // Scrolls back to the start, so the closed input shows its first lines. With touches off, the
    // next tap is left to the block's recognizer, which goes through setSubviewFirstResponder.
    view->setContentOffset(QPointF(0, 0));
    view->setUserInteractionEnabled(false);
    return true;
}

// ---- Recipient list

int TextInputView::tagListViewNumberOfItems(TagListView*, int)
{
    const int count = delegate ? int(delegate->tags(this).size()) : 0;
    // Asking for the count also refreshes the marker, so a reload of the list brings it up to
    // date.
    showRequiredInputValid(count != 0);
    return count;
}

std::optional<QString> TextInputView::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    if (!delegate)
        return std::nullopt;
    const QStringList tags = delegate->tags(this);
    // The tags are fetched anew for each request, so a row may lie past the end if they have
    // changed. With 3 tags, rows 0 to 2 have a text and row 3 has none.
    if (path.row < 0 || path.row >= tags.size())
        return std::nullopt;
    return tags.at(path.row);
}

TagViewMode TextInputView::tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path)
{
    if (!delegate)
        return TagViewMode::none;
    const QList<TagViewMode> modes = delegate->tagViewModes(this);
    // The modes are a separate list that may be shorter than the tags; the delegate's default
    // returns an empty one. Rows without an entry get none.
    if (path.row < 0 || path.row >= modes.size())
        return TagViewMode::none;
    return modes.at(path.row);
}

void TextInputView::tagListViewRemoveTagAtRow(TagListView*, int row)
{
    // The delegate drops the tag first, because the reload and the marker check below read its
    // tags again. Without a delegate the list counts as empty.
    if (delegate)
        delegate->textInputViewRemoveTagAtRow(this, row);
    reloadTagContainerView();
    showRequiredInputValid(delegate && !delegate->tags(this).isEmpty());
}

void TextInputView::tagListViewSearch(TagListView*, const QString& text)
{
    // Uses the same callback as typing in the field, but no character limit is applied here.
    if (delegate)
        delegate->textInputViewIsEntering(this, text);
}

void TextInputView::tagListViewEntered(TagListView*, const std::optional<QString>& text)
{
    // As with removal, the delegate gets its chance to add the entry before the list is read
    // again.
    if (delegate)
        delegate->textInputViewDidEnter(this, text);
    reloadTagContainerView();
    showRequiredInputValid(delegate && !delegate->tags(this).isEmpty());
}
