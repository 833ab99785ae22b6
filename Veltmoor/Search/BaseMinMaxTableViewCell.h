#pragma once

#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"

#include <QStringList>

// A search row that can show, under its line, the "Include Unknown" / "Exclude Unknown" selector:
// whether listings with no known value for the row's criterion stay in the results.
class BaseMinMaxTableViewCell : public BaseSearchTableViewCell, public SlideSelectionViewDeleage
{
    Q_OBJECT

public:
    static constexpr double baseViewHeight = 72;
    static constexpr double slideSelectionViewHeight = 32;
    static constexpr double slideSelectionViewBottomOffset = 20;
    static constexpr double slideSelectionViewTotalHeight = slideSelectionViewHeight + slideSelectionViewBottomOffset;

    explicit BaseMinMaxTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    bool includeUnknownSelector = false;
    QStringList slideSelections { QStringLiteral("Include Unknown"), QStringLiteral("Exclude Unknown") };
    // 0 is "Include Unknown", 1 "Exclude Unknown"; shown at the next layout.
    int slideSelectionIndex = 0;
    SlideSelectionView* slideSelectionView();

    using BaseSearchTableViewCell::setTitleLayout;
    void setTitleLayout(TitleLayout layout, bool showCollapsibleButton, bool includeSelector);
    void centerLeftConstraints() override;
    virtual double keyboardHeightOffset();
    void slideSelectionView(SlideSelectionView* view, int didSelect) override;

private:
    SlideSelectionView* m_slideSelectionView = nullptr;
};
