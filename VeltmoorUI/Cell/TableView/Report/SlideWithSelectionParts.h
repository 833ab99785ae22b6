#pragma once

#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Label;
class View;
} // namespace platform

// What the choice-with-sub-selection rows share in table and collection form: a top section with
// the slider of main options, and a bottom section with the grid of the chosen option's
// sub-options and a count text. The rows keep no answer: they ask the owner for the sub-options
// and their states at every request, ask before every change, and tell which main option the user
// slid to.
class SlideWithSelectionParts : public ListingSelectionViewDataSource, public ListingSelectionViewDelegate
{
public:
    // Height of the top section, and of the bottom section without its grid.
    static constexpr double topViewHeight = 111;
    static constexpr double bottomViewWithoutCollectionViewHeight = 82;

    // Outlets, filled by the nib.
    SlideSelectionView* slideSelectionView = nullptr;
    platform::Label* countLabel = nullptr;
    ListingSelectionView* listingSelectionView = nullptr;
    platform::View* topSectionView = nullptr;
    platform::View* bottomSectionView = nullptr;

    std::function<void(int)> slideSelectionClosure;
    std::function<QStringList()> fieldClosure;
    std::function<bool(int)> isSelectClosure;
    std::function<bool(int, bool)> shouldSelectClosure;

    void setupListingSelectionView();
    void setupSlideSelectionView();
    // Rebuilds the slider's options; its selected index stays.
    void setSlideSelectionTitles(const QStringList& titles);
    // Selects an option without telling the owner; an index outside the options changes nothing.
    void setSlideSelectionIndex(int index);
    void setSelectionCountLabel(const std::optional<QString>& text);

    // The row for these sub-options: the grid at the width less its side padding, and both
    // sections around it.
    static double viewHeight(double viewWidth, const QStringList& selections);

    // The nib of both forms; `titleLabel` is null for a form without a title, `owner` null for a
    // nib made without one.
    static QWidget* makeNib(SlideWithSelectionParts* owner, platform::Label** titleLabel);
    // Answers the slider: the row hears which main option the user chose.
    SlideSelectionViewDeleage* sliderDelegate() { return &m_sliderDelegate; }
    int numberOfItems(ListingSelectionView*) override;
    QString listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path) override;
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView*, const platform::IndexPath& path) override;
    bool listingSelectionViewShouldSelect(
        ListingSelectionView*, const platform::IndexPath& path, bool toState) override;

protected:
    SlideWithSelectionParts() = default;
    ~SlideWithSelectionParts() override = default;

private:
    // The slider's delegate message has the outlet's name, so a member object answers it.
    struct SliderDelegate : SlideSelectionViewDeleage
    {
        explicit SliderDelegate(SlideWithSelectionParts* parts)
            : parts(parts)
        {
        }
        void slideSelectionView(SlideSelectionView*, int didSelect) override;
        SlideWithSelectionParts* parts;
    };
    SliderDelegate m_sliderDelegate { this };
};
