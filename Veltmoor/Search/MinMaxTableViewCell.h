#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/BaseMinMaxTableViewCell.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"

#include <QPointer>

#include <optional>

class MinMaxTableViewCell;

// What a min/max row reports, with the row index the form stored in the cell's tag.
class MinMaxTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~MinMaxTableViewCellDelegate() = default;
    virtual void minMaxTableViewCellDidUpdate(
        MinMaxTableViewCell* cell, const std::optional<QString>& min, const std::optional<QString>& max, int at)
        = 0;
    virtual void minMaxTableViewCellDidSelectMinimum(MinMaxTableViewCell* cell, bool minimum, int at) = 0;
    virtual void minMaxTableViewCellDidSlideTo(MinMaxTableViewCell* cell, int index, int at) = 0;
    virtual void didBeginEditing(MinMaxTableViewCell* cell, int at) = 0;
    virtual void didEndEditing(MinMaxTableViewCell* cell, int at) = 0;
};

// One numeric row of the search form: a minimum and a maximum field right of the title. The owner
// sets the input type, range, placeholders and texts; the cell passes on what the fields report.
class MinMaxTableViewCell : public BaseMinMaxTableViewCell,
                            public MinMaxViewDelegate,
                            public BaseSearchTableViewCellViewSource
{
    Q_OBJECT

public:
    explicit MinMaxTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    // The field pair, made with the cell.
    MinMaxView* minMaxView() const { return m_minMaxView; }
    platform::DelegateRef<MinMaxTableViewCellDelegate> delegate;

    void awakeFromNib() override;
    void set(const QString& title) override;
    // Writes a formatted text into one field when it is a number within the range (no text clears
    // the field), then checks the pair again.
    void updateTextField(
        platform::TextField* textField, const std::optional<QString>& text, const std::optional<QList<double>>& range);
    double keyboardHeightOffset() override;
    void slideSelectionView(SlideSelectionView* view, int didSelect) override;

    void minMaxView(const std::optional<QString>& didUpdateMin, const std::optional<QString>& max) override;
    void minMaxView(bool didSelectMinimum) override;
    void didBeginEditing(MinMaxView*) override;
    void didEndEditing(MinMaxView*) override;

    platform::View* getContainerView() override;
    std::optional<double> getContainerWidth() override;

private:
    QPointer<MinMaxView> m_minMaxView;
};
