#pragma once

#include "VeltmoorUI/TextInputView.h"
#include "VeltmoorUtils/Enums/TextInputViewType.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <optional>

// A text element of the report form shown as recipients, a full line or several lines: a row
// holding a titled input. The input's tag says which kind of input it is (the raw value of a
// TextInputViewType); its reports reach the owner's closures only for the kinds there are.
class TextInputTableViewCell : public platform::TableViewCell,
                               public ReusableView,
                               public NibLoadableView,
                               public TextInputViewDelegate
{
    Q_OBJECT

public:
    static constexpr double titleViewTopOffset = 24;
    static constexpr double titleViewHeight = 30;
    static constexpr double titleViewBottomToTextViewTopOffset = 18;
    static constexpr double textViewTopOffset
        = titleViewTopOffset + titleViewHeight + titleViewBottomToTextViewTopOffset;
    static constexpr double textViewBottomOffset = titleViewBottomToTextViewTopOffset;
    static constexpr double maxHeight = 240;
    // The row's text view is this much narrower than the row (the input's sides).
    static constexpr double textViewSideInsets = 40;

    explicit TextInputTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    static void registerNib();

    std::function<QStringList()> tagsClosure;
    std::function<QList<TagViewMode>()> tagViewModesClosure;
    std::function<void(int)> removeTagClosure;
    std::function<bool()> shouldBeginEditingClosure;
    std::function<void(const std::optional<QString>&, TextInputViewType)> didEnterTextClosure;
    // Every change of what is being typed, for the same kinds: an owner that showed the input as
    // invalid takes the mark away once the user corrects it.
    std::function<void(const QString&, TextInputViewType)> isEnteringTextClosure;
    // Outlet, filled by the nib.
    TextInputView* textInputView = nullptr;

    // The row for `text` in a text view `maxWidth` wide: that width, and the text view's height for
    // the text (within 240 points) plus the room above and below it.
    static QSizeF cellHeight(const QString& text, double maxWidth);

    virtual void awakeFromNib();

    QStringList tags(TextInputView* view) override;
    QList<TagViewMode> tagViewModes(TextInputView* view) override;
    void textInputViewIsEntering(TextInputView* view, const QString& text) override;
    void textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text) override;
    void textInputViewRemoveTagAtRow(TextInputView* view, int row) override;
    bool textInputViewShouldBeginEditing(TextInputView* view, QWidget* input) override;

protected:
    // The text area takes the row's height below its title.
    void layoutSubviews() override;
};
