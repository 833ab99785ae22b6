#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableViewCell.h"

#include <QFont>
#include <QPointer>
#include <QStringList>

namespace platform {
class Button;
}
class TagContainerTableViewCell;

// Supplies the row's texts and hears its button.
class TagContainerTableViewCellDelegate
{
public:
    virtual ~TagContainerTableViewCellDelegate() = default;
    virtual QStringList tags(TagContainerTableViewCell* cell) = 0;
    virtual void tagContainerTableViewCellTouched(TagContainerTableViewCell* cell, platform::Button* button) = 0;
};

// A row of plain text bubbles with an optional button under them (the detail screen's further
// amenities, shown or folded by the button).
class TagContainerTableViewCell : public platform::TableViewCell, private TagListViewDataSource
{
    Q_OBJECT

public:
    static constexpr double buttonHeight = 62;
    static constexpr double buttomOffset = 24;
    static QFont font();

    explicit TagContainerTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<TagContainerTableViewCellDelegate> delegate;
    QPointer<TagListView> tagListView;
    QPointer<platform::Button> button;

    void showButton(bool show);
    bool isButtonShown() const { return m_buttonShown; }
    void setButtonTitle(const QString& title);
    QString buttonTitle() const;
    // Asks the delegate for the texts again.
    void reloadData();

protected:
    void layoutSubviews() override;

private:
    int tagListViewNumberOfItems(TagListView* tagListView, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView* tagListView, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView* tagListView, const platform::IndexPath& path) override;
    std::optional<QFont> tagListViewLabelFontAt(TagListView* tagListView, int row) override;
    // White bubbles with a light grey border and grey text: names, not the user's tags.
    std::optional<QColor> tagListViewColorAt(TagListView* tagListView, int row) override;
    std::optional<QColor> tagListViewLabelTextColorAt(TagListView* tagListView, int row) override;
    std::optional<QColor> tagListViewBorderColorAt(TagListView* tagListView, int row) override;

    QStringList m_tags;
    bool m_buttonShown = true;
};
