// The recipient, one-line and long text rows of the report form, and the drawer editor in which
// long texts are written.
#include "Veltmoor/Report/BaseReportViewController.h"

#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Validator.h"

#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QTimer>

#include <limits>
#include <memory>

namespace {

bool overLimit(int count, qint64 max)
{
    return max > 0 && count > max;
}

const QColor& countColor(int count, qint64 max)
{
    return overLimit(count, max) ? UIColor::red234() : UIColor::gray96();
}

QString characterCountText(int count, qint64 max)
{
    return QStringLiteral("%1 / %2 Characters").arg(count).arg(max);
}

TagListViewMode tagListMode(const Element& element)
{
    // With every address the element takes, there is nothing more to type.
    return element.max > 0 && element.tags.size() >= element.max ? TagListViewMode::none : TagListViewMode::typeAddition;
}

// Marks the recipient input invalid (or not) with the e-mail message under its title.
void showInvalidEmail(TextInputView* input, const QString& title, bool invalid)
{
    input->showInvalidInput(invalid);
    input->setViewTitle(title, invalid ? std::optional<QString>(BaseReportViewController::invalidEmailMessage) : std::nullopt);
    input->invalidMessageLabel->setTextColor(TextInputView::requiredColor());
    input->invalidMessageLabel->setHidden(!invalid);
}

} // namespace

TextInputTableViewCell* BaseReportViewController::setupTextInputTableViewCell(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dequeueRow<TextInputTableViewCell>(table, path);
    const std::optional<Element> element = elementAt(path);
    if (!cell || !element)
        return cell;
    TextInputView* input = cell->textInputView;
    QPointer<BaseReportViewController> self(this);
    QPointer<TextInputView> inputRef(input);

    cell->shouldBeginEditingClosure = [self, path] {
        const std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (!current)
            return false;
        if (current->uiType == UIType::tagBubble || current->uiType == UIType::fullLine)
            return true;
        // One tap may ask more than once (the block and its text view both do): the editor opens
        // once and stays.
        if (current->uiType == UIType::multiLine && self->drawerView()->position() != platform::DrawerPosition::open)
            self->editText(path);
        // A long text is written in the drawer, never in the row.
        return false;
    };
    cell->didEnterTextClosure = [self, path, inputRef](const std::optional<QString>& text, TextInputViewType type) {
        std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (!current)
            return;
        if (type == TextInputViewType::ccEmail) {
            if (!text || !inputRef)
                return;
            const QString title = current->title.value_or(QString());
            const QString address = text->trimmed();
            if (!Validator::isValidEmail(address)) {
                // The address stays in the typing field for the user to correct. The input redraws
                // its required state once this call returns, so the mark goes on after that.
                QTimer::singleShot(0, inputRef, [inputRef, title] {
                    if (inputRef)
                        showInvalidEmail(inputRef, title, true);
                });
                showInvalidEmail(inputRef, title, true);
                return;
            }
            showInvalidEmail(inputRef, title, false);
            inputRef->tagContainerView()->setSearchText(QString());
            current->tags.append(address);
            self->updateElement(*current);
            inputRef->setTagListViewMode(tagListMode(*current));
        } else if (type == TextInputViewType::subject) {
            current->text = text;
            self->updateElement(*current);
        }
    };
    cell->isEnteringTextClosure = [self, path, inputRef](const QString& text, TextInputViewType type) {
        std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (type == TextInputViewType::ccEmail && current && inputRef
            && !inputRef->invalidMessageLabel->isHiddenView())
            showInvalidEmail(inputRef, current->title.value_or(QString()), false);
        // A one-line text is the element's with every keystroke, not only once the field ends editing: the
        // form's buttons follow it as it is typed (a click on blank space ends no editing).
        if (type == TextInputViewType::subject && current && current->uiType == UIType::fullLine) {
            current->text = text;
            self->updateElement(*current);
        }
    };
    cell->removeTagClosure = [self, path, inputRef](int index) {
        std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
        if (!current || index < 0 || index >= current->tags.size())
            return;
        current->tags.removeAt(index);
        self->updateElement(*current);
        if (inputRef)
            inputRef->setTagListViewMode(tagListMode(*current));
    };
    cell->tagsClosure = nullptr;
    cell->tagViewModesClosure = nullptr;

    const Element& e = *element;
    const QString title = e.title.value_or(QString());
    input->setRequiredInput(e.isRequired);
    input->setViewTitle(title, std::nullopt);
    input->showInvalidInput(false);
    // No limit set: the input's own.
    input->maxCharacterCount = e.max > 0 ? int(qMin<qint64>(e.max, std::numeric_limits<int>::max())) : 2000;
    // A reused row may have shown another presentation: only a long text counts its characters in
    // its title, and the recipients' typing field keeps its own placeholder.
    input->showCharacterCount(false);
    input->tagContainerView()->setTextFieldPlaceholder(TextInputView::defaultTagPlaceholder);

    if (e.uiType == UIType::tagBubble) {
        cell->tagsClosure = [self, path] {
            const std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
            return current ? current->tags : QStringList();
        };
        cell->tagViewModesClosure = [self, path] {
            const std::optional<Element> current = self ? self->elementAt(path) : std::nullopt;
            return QList<TagViewMode>(current ? current->tags.size() : 0, TagViewMode::labelAndButton);
        };
        input->setTagMode(TagViewMode::labelAndButton, TagListViewMode::typeAddition);
        input->setTag(TextInputViewType(TextInputViewType::ccEmail).rawValue());
        input->setSubviewType(TextInputView::subviewType::tagListView);
        input->reloadTagContainerView();
    } else if (e.uiType == UIType::fullLine) {
        input->setTag(TextInputViewType(TextInputViewType::subject).rawValue());
        input->setSubviewType(TextInputView::subviewType::textField);
        input->setText(e.text, e.placeholder);
    } else if (e.uiType == UIType::multiLine) {
        input->setTag(TextInputViewType(TextInputViewType::message).rawValue());
        input->setSubviewType(TextInputView::subviewType::textView);
        // A tap on the text asks it to begin, which opens the drawer editor instead.
        input->textView->setUserInteractionEnabled(true);
        input->showCharacterCount(true);
        input->setMaxTextViewHeight(TextInputTableViewCell::maxHeight);
        input->setText(e.text, e.placeholder);
    }
    const int count = e.text ? platform::text::graphemeCount(*e.text) : 0;
    input->setTitleTextColor(countColor(count, e.max));
    input->shrinkButton->setHidden(true);
    return cell;
}

void BaseReportViewController::editText(const platform::IndexPath& path)
{
    setupDrawerView();
    setupTextEditView(path);
    toggleDrawer();
    // The text view takes the keyboard once the drawer shows it, and after the tap that opened it
    // has been handled: that tap would otherwise take the focus back to the row.
    platform::DrawerView* drawer = drawerView();
    if (drawer->position() != platform::DrawerPosition::open)
        return;
    for (QWidget* subview : drawer->subviews()) {
        if (auto* editor = qobject_cast<InputTextView*>(subview)) {
            QPointer<InputTextView> editorRef(editor);
            editor->textView->becomeFirstResponder();
            QTimer::singleShot(0, editor, [editorRef] {
                if (editorRef && !editorRef->textView->isFirstResponder())
                    editorRef->textView->becomeFirstResponder();
            });
        }
    }
}

void BaseReportViewController::setupTextEditView(const platform::IndexPath& path)
{
    const std::optional<Element> element = elementAt(path);
    if (!element)
        return;
    // The editor's own copy, shared by its two closures for as long as the editor lives.
    auto copy = std::make_shared<Element>(*element);
    platform::DrawerView* drawer = drawerView();
    auto* editor = new InputTextView(drawer->bounds());
    drawer->addSubview(editor);
    pinToDrawer(editor);
    QPointer<BaseReportViewController> self(this);
    QPointer<InputTextView> editorRef(editor);
    editor->buttonClosure = [self, path](platform::Button*) {
        if (!self)
            return;
        platform::DrawerView* drawer = self->drawerView();
        drawer->setHidesWhenClosed(true);
        drawer->setPosition(platform::DrawerPosition::closed, true);
        self->reloadRow(path);
    };
    editor->shouldChangeTextClosure = [self, copy, editorRef](const QString& text, bool) {
        const int count = platform::text::graphemeCount(text);
        if (editorRef) {
            editorRef->countLabel()->setText(characterCountText(count, copy->max));
            editorRef->setCountLabelTextColor(countColor(count, copy->max));
        }
        copy->text = text;
        if (self)
            self->updateElement(*copy);
        // A text over the limit is kept whole: the count and the row's title say so in red.
        return true;
    };
    const QString text = element->text.value_or(QString());
    editor->textView->setText(text);
    const int count = platform::text::graphemeCount(text);
    editor->countLabel()->setText(characterCountText(count, element->max));
    editor->setCountLabelTextColor(countColor(count, element->max));
    editor->textView->becomeFirstResponder();
}
