#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace platform {
class AnchorConstraint;
class Button;
class Label;
} // namespace platform
class TagView;

// What one bubble reports; held without ownership by the bubble.
class TagViewDelegate : public platform::Delegate
{
public:
    virtual ~TagViewDelegate() = default;
    // The button was touched in mode labelAndButton.
    virtual void tagViewCloseButtonTouched(TagView* tagView, platform::Button* button) = 0;
    // The button was touched in mode buttonOnly.
    virtual void tagViewAddButtonTouched(TagView* tagView, platform::Button* button) = 0;
    virtual bool textFieldShouldBeginEditing(TagView* /*tagView*/) { return true; }
    // The field's text is about to become `text` (empty when it is cleared).
    virtual void tagViewSearch(TagView* tagView, const QString& text) = 0;
    // The field ended editing with this text.
    virtual void tagViewEntered(TagView* /*tagView*/, const std::optional<QString>& /*text*/) { }
    // Return in the field, once its editing has ended.
    virtual void tagViewReturned(TagView* /*tagView*/) { }
};

// One tag bubble: a label, a small button (remove, add, or an image) and a field to type a new
// tag, from the "TagView" nib; the mode says which show and how the label and button are spaced.
class TagView : public platform::View, private platform::TextFieldDelegate
{
    Q_OBJECT

public:
    static constexpr double xOffset = 12.5;
    static constexpr double buttonWidth = 25;
    // The tag text's font, which bubble widths are estimated with.
    static QFont labelFont();
    // Width added to the text's width for a label-only bubble, and for a label-and-button one.
    static constexpr double getLabelOnlyPadding() { return 25; }
    static constexpr double getLabelAndButtonPadding() { return 38; }

    explicit TagView(QWidget* parent = nullptr);
    explicit TagView(const QRectF& frame, QWidget* parent = nullptr);
    ~TagView() override;

    // Outlets, filled by the nib.
    platform::Label* label = nullptr;
    platform::Button* button = nullptr;
    platform::AnchorConstraint* labelLeadingConstraint = nullptr;
    platform::AnchorConstraint* buttonWidthConstraint = nullptr;

    platform::DelegateRef<TagViewDelegate> delegate;

    // The field of a bubble that types (the last one of a typing list), made the first time it is asked
    // for: the other bubbles of a list, tens of them in a search's lists, never show one, and a field is
    // the costliest part of a bubble to make.
    platform::TextField* textField();
    platform::TextField* textFieldIfMade() const { return m_textField; }

    // What a view made by name runs once it is built.
    virtual void awakeFromNib() { }

    TagViewMode mode() const { return m_mode; }
    void set(const QString& text, const QColor& color = Qt::white);
    void set(TagViewMode mode);
    // None keeps the button's image.
    void set(const std::optional<QImage>& image);
    // "Tag view N: text" for the bubble, "Remove Button N: text" for its button (N its tag).
    void setAccessibility(const QString& text);
    void buttonTouched(platform::Button* sender);

    static void registerNib();

private:
    bool textFieldShouldBeginEditing(platform::TextField*) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField*, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldClear(platform::TextField*) override;
    bool textFieldShouldReturn(platform::TextField*) override;
    void textFieldDidEndEditing(platform::TextField*, EndReason) override;
    void setUp();

    TagViewMode m_mode = TagViewMode::none;
    platform::TextField* m_textField = nullptr;
};
