#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/MarketReports/DetailQueryField.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <optional>

namespace platform {
class Button;
class ImageView;
} // namespace platform

class SortPanelItemDelegate : public platform::Delegate
{
public:
    virtual ~SortPanelItemDelegate() = default;
    virtual void selectedSort(const QString& field, const QString& direction) = 0;
};

// One row of a detail list's sort panel: its title and, when it is the current sort, a check mark. A tap
// tells the delegate the field and direction; the delegate moves the check mark.
class SortPanelItem : public platform::View
{
    Q_OBJECT

public:
    explicit SortPanelItem(QWidget* parent = nullptr);

    static SortPanelItem* instanceFromNibWithText(
        const QString& text, bool selected, const DetailQueryField& sorting, SortPanelItemDelegate* delegate);

    QPointer<platform::Button> textButton;
    QPointer<platform::ImageView> checkImage;
    std::optional<DetailQueryField> sorting;
    platform::DelegateRef<SortPanelItemDelegate> delegate;

    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    void sortItemTouched();

protected:
    void layoutSubviews() override;

private:
    bool m_selected = false;
};
