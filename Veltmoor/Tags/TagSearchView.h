#pragma once

#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace platform {
class Button;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
} // namespace platform

// What the tag list screens show, top to bottom: the strip of chosen tags with its search field, the bar
// area under it, the list, a transparent overlay over the list while a dropdown is open, and the apply
// button at the bottom. The screen decides the heights; the view places its parts from them.
class TagSearchView : public platform::View
{
    Q_OBJECT

public:
    static inline const QString cellIdentifier = QStringLiteral("tagSearchViewCell");
    static constexpr double defaultApplyButtonHeight = 50;

    explicit TagSearchView(const QRectF& frame = {}, QWidget* parent = nullptr);

    QPointer<TagListView> tagContainerView;
    QPointer<platform::View> barView;
    QPointer<platform::View> transparentOverlayView;
    QPointer<platform::TableView> tableView;
    QPointer<platform::Button> applyButton;
    std::function<void(platform::Button*)> applyButtonClosure;

    // The strip's height, the bar's height and the gap between the strip's bottom and the list's top.
    double tagContainerHeight() const { return m_tagContainerHeight; }
    void setTagContainerHeight(double height);
    double barHeight() const { return m_barHeight; }
    void setBarHeight(double height);
    double tableGap() const { return m_tableGap; }
    void setTableGap(double gap);
    // 0 takes the apply button out of the layout (a screen that applies nothing).
    double applyButtonHeight() const { return m_applyButtonHeight; }
    void setApplyButtonHeight(double height);

    // Empties the strip's search field.
    void clearSearchText();
    void setTableViewDelegate(QObject* object);
    void setTableViewDelegate(platform::TableViewDataSource* dataSource, platform::TableViewDelegate* delegate);
    void setTagContainerViewDelegate(TagListViewDataSource* dataSource, TagListViewDelegate* delegate);
    void setTagContainerContentInset(double height);

protected:
    void layoutSubviews() override;

private:
    double m_tagContainerHeight = TagListView::defaultHeight;
    double m_barHeight = 0;
    double m_tableGap = 0;
    double m_applyButtonHeight = defaultApplyButtonHeight;
};
