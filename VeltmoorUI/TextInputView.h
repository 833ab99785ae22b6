#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Enums/TagListViewMode.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Button;
class Label;
} // namespace platform
class TextInputView;

// The owner of a titled input: its recipients, and what the user types.
class TextInputViewDelegate : public platform::Delegate
{
public:
    virtual ~TextInputViewDelegate() = default;
    virtual QStringList tags(TextInputView* view) = 0;
    virtual QList<TagViewMode> tagViewModes(TextInputView*) { return {}; }
    // Text typed into the field or text view (within the limit), or into the recipient field.
    virtual void textInputViewIsEntering(TextInputView*, const QString& /*text*/) { }
    // The field or text view ended editing, or a recipient was entered.
    virtual void textInputViewDidEnter(TextInputView*, const std::optional<QString>& /*text*/) { }
    // Return in the one-line field, once its editing has ended: a form takes its main action here.
    virtual void textInputViewDidReturn(TextInputView*) { }
    // Ctrl+Return in the text view (where Return starts a new line): true when the delegate took it as its
    // form's send.
    virtual bool textInputViewSendKey(TextInputView*) { return false; }
    virtual void textInputViewRemoveTagAtRow(TextInputView* view, int row) = 0;
    virtual bool textInputViewShouldBeginEditing(TextInputView* view, QWidget* input) = 0;
};

// A titled input block: a title bar (title, required marker, message for an empty required input,
// shrink button) above one input: a one-line field, a growing text view with a placeholder, or a
// list of recipient bubbles with a field to type one more. It counts characters (as the user sees
// them) against a limit, optionally shows the count in its title, marks an empty required input,
// and tells heightChanged every height its input area wants.
class TextInputView : public platform::View,
                      private platform::TextFieldDelegate,
                      private platform::TextViewDelegate,
                      private TagListViewDataSource,
                      private TagListViewDelegate
{
    Q_OBJECT

public:
    enum class subviewType { none, textField, textView, tagListView };

    static constexpr double defaultHeight = 80;
    // What the recipient list's typing field shows while empty, unless a placeholder is given.
    static inline const QString defaultTagPlaceholder = QStringLiteral("Add email");
    static QColor requiredColor();
    static QColor requiredBgColor();

    explicit TextInputView(QWidget* parent = nullptr);
    ~TextInputView() override;

    // Outlets, filled by the "TextInputView" nib.
    platform::View* requiredView = nullptr;
    platform::Button* shrinkButton = nullptr;
    platform::Label* titleLabel = nullptr;
    platform::Label* invalidMessageLabel = nullptr;
    platform::View* titleBarView = nullptr;
    platform::TextField* textField = nullptr;
    platform::TextView* textView = nullptr;
    platform::View* textContainerView = nullptr;

    std::function<void(double)> heightChanged;
    // Held without ownership.
    platform::DelegateRef<TextInputViewDelegate> delegate;
    // The recipient list, made on first use.
    TagListView* tagContainerView();
    TagViewMode tagViewMode = TagViewMode::none;
    int maxCharacterCount = 2000;
    bool showCharacterCountInfo = false;

    subviewType type() const { return m_type; }
    void setSubviewType(subviewType type);
    void setViewTitle(const QString& title, const std::optional<QString>& invalid = std::nullopt);
    void setText(const std::optional<QString>& text, const std::optional<QString>& placeholder);
    void setRequiredInput(bool required);
    void showInvalidInput(bool invalid);
    void showCharacterCount(bool show);
    void setMaxTextViewHeight(double height) { m_textViewHeight = height; }
    void setTextViewHeight(double height);
    void setTagMode(TagViewMode mode, TagListViewMode listMode);
    void setTagListViewMode(TagListViewMode mode);
    void reloadTagContainerView();
    void showTitleBarView(bool show);
    void updateLeadingConstraint(double inset);
    void setTextColor(const QColor& color, const std::optional<QColor>& placeholderColor = std::nullopt);
    void setTitleTextColor(const QColor& color);
    // Focuses the shown input; also what a tap anywhere on the block does.
    void setSubviewFirstResponder();
    void shrinkButtonTouched(platform::Button* sender);

    static void registerNib();

private:
    QSizeF sizeThatFits(double limit, platform::TextView* view) const;
    void setupTagContainerView();
    void upateTagContainerViewHeight();
    bool updateCountLabel(const std::optional<QString>& text);
    void showRequiredInputValid(bool valid);
    std::optional<QString> getInputedText() const;
    void setHeightConstraint(QWidget* view, double height);

    // Field and text view.
    bool textFieldShouldBeginEditing(platform::TextField* field) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* field, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldEndEditing(platform::TextField* field) override;
    bool textFieldShouldReturn(platform::TextField* field) override;
    bool textViewShouldBeginEditing(platform::TextView* view) override;
    void textViewDidBeginEditing(platform::TextView* view) override;
    bool textViewShouldChangeText(
        platform::TextView* view, platform::TextRange range, const QString& replacement) override;
    void textViewDidChange(platform::TextView* view) override;
    bool textViewShouldEndEditing(platform::TextView* view) override;
    bool textViewShouldTakeReturn(platform::TextView* view, bool withControl) override;

    // Recipient list.
    int tagListViewNumberOfItems(TagListView*, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView*, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path) override;
    void tagListViewRemoveTagAtRow(TagListView*, int row) override;
    void tagListViewSearch(TagListView*, const QString& text) override;
    void tagListViewEntered(TagListView*, const std::optional<QString>& text) override;

    double m_textViewHeight = 60;
    subviewType m_type = subviewType::none;
    TagListView* m_tagContainerView = nullptr;
    bool m_isRequired = false;
    QString m_title;
};
