#pragma once

#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUtils/Enums/SelectType.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class AnchorConstraint;
class TextField;
class View;
} // namespace platform

// What the choice rows of the report form share in table and collection form: the option grid
// below the title bar, fed from `selections`, and the field at the bar's right end that shows the
// chosen option as a pill while a single-choice row is closed. Every tap is reported by index; the
// owner keeps the answer.
class MultiSelectionGrid : public ListingSelectionViewDataSource, public ListingSelectionViewDelegate
{
public:
    // Outlet, filled by the nib.
    ListingSelectionView* selectionView = nullptr;
    // Told the index of each option the user taps.
    std::function<void(int)> selectClosure;
    QStringList selections;

    void reloadData();
    // Changes the field's width and lays the row out at once.
    void updateTextFieldWidth(double width);
    // Open (show true): an empty, plain field 177 points wide, so the owner's placeholder shows.
    // Closed with a title: the title as a teal pill 40 points wider than the title. Closed without
    // a title: the field is left as it is.
    void showSelection(const std::optional<QString>& selection, bool show);

    // The whole row with the grid open: the bar, the grid at the width less its side padding, and
    // the space below the grid. `maxSize` is not used.
    static double viewHeight(double viewWidth, const QStringList& selectionStrings, const QSizeF& maxSize = {});

    // The nib of both forms: a grid filling the row below the 52-point bar.
    static QWidget* gridNib(ListingSelectionView** outlet);

    int numberOfItems(ListingSelectionView*) override;
    QString listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path) override;
    bool listingSelectionViewShouldSelect(
        ListingSelectionView*, const platform::IndexPath& path, bool toState) override;

protected:
    MultiSelectionGrid() = default;
    ~MultiSelectionGrid() override = default;

    // The grid in `type`, white, 24 points in from both sides, 20 above the row's bottom.
    void setUpGrid(SelectType type);
    // The field 20 points from the bar's right end, centred, 177 x 32; no minimum gap to the title.
    void pinField(platform::TextField* field, platform::View* bar);
    // Called on a tap before selectClosure.
    virtual void willSelect(int) { }

    platform::TextField* m_field = nullptr;
    platform::View* m_row = nullptr;
    platform::AnchorConstraint* m_widthConstraint = nullptr;
};
