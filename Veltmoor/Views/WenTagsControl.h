#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace platform {
class Button;
class GestureRecognizer;
} // namespace platform

class WenTagsControl;

// What the token field reports. With no delegate nothing is reported.
class WenTagsControlDelegate : public platform::Delegate
{
public:
    virtual ~WenTagsControlDelegate() = default;
    virtual void tagsControlTappedAtIndex(WenTagsControl* control, int index) = 0;
    virtual void tagsControlDidRemoveTagWithName(WenTagsControl* control, const QString& name) = 0;
    virtual void tagsControlTextDidChange(WenTagsControl* control, const QString& text) = 0;
    virtual void tagsControlShouldReturn() = 0;
    virtual void tagInputFieldTapped() = 0;
};

using WenTagsControlMode = unsigned;
inline constexpr WenTagsControlMode WenTagsControlModeEdit = 0;
inline constexpr WenTagsControlMode WenTagsControlModeList = 1;

// A one-line, horizontally scrolling strip of tag bubbles. In edit mode an input field follows the
// last bubble and every bubble has an "X" that deletes it; tags added here are stored in upper
// case. In list mode there is no input field and a tap on a bubble reports its index.
class WenTagsControl : public platform::ScrollView, public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit WenTagsControl(const QRectF& frame = {}, QWidget* parent = nullptr);
    // The tags are taken as given (not upper-cased); the caller runs reloadTagSubviews().
    WenTagsControl(const QRectF& frame, const QStringList& tags, WenTagsControlMode mode, QWidget* parent = nullptr);
    ~WenTagsControl() override;

    // What a layout calls once it made the control; the common set-up has run already and does not
    // run twice.
    void awakeFromNib();

    // Not owned.
    platform::DelegateRef<WenTagsControlDelegate> tapDelegate;
    QStringList tags;
    // Unset: the defaults apply when the bubbles are built.
    std::optional<QColor> tagsBackgroundColor;
    std::optional<QColor> tagsTextColor;
    std::optional<QColor> tagsDeleteButtonColor;
    // Placeholders of the input field while no bubble, or at least one, is shown; unset shows none.
    std::optional<QString> tagPlaceholder;
    std::optional<QString> activeTagPlaceholder;

    platform::TextField* tagInputField() const { return m_tagInputField; }
    void setTagInputField(platform::TextField* field);
    WenTagsControlMode mode() const { return m_mode; }
    // Takes effect at the next reloadTagSubviews() and layout.
    void setMode(WenTagsControlMode mode) { m_mode = mode; }
    // The bubbles now shown, in tag order.
    QList<platform::View*> tagSubviews() const;

    void addTag(const QString& tag);
    void removeTag(const QString& tag);
    void reloadTagSubviews();
    void clearTags() { tags.clear(); }
    void setTags(const QStringList& list) { tags = list; }
    void setPlaceholder(const QString& placeholder) { tagPlaceholder = placeholder; }

    // Actions.
    void deleteTagButton(platform::Button* button);
    void tagButtonPressed(platform::Button* button);
    void textFieldDidChange(platform::TextField* field);
    bool textFieldShouldReturn(platform::TextField* field) override;
    void textFieldWasTapped(platform::TextField* field);
    void gestureAction(platform::GestureRecognizer& recognizer);
    void removedTagWithName(const QString& name);

protected:
    void layoutSubviews() override;

private:
    void commonInit();
    void setAside(platform::TextField* field);
    QFont fieldFont() const;

    QList<QPointer<platform::View>> m_tagSubviews;
    QPointer<platform::TextField> m_tagInputField;
    WenTagsControlMode m_mode = WenTagsControlModeEdit;
    bool m_setUp = false;
};
