#pragma once

#include "Veltmoor/Search/ButtonIndex.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace platform {
class Button;
} // namespace platform

// The drop-down under the saved-search bar: three pills, "EDIT SEARCH", "SEARCH BY ADDRESS" and
// "MY SAVED SEARCHES", and a round close button below them. It decides nothing: a tapped choice is
// reported with its index, a tapped close button with the button. The host places and moves it.
class SearchMenuView : public platform::View
{
    Q_OBJECT

public:
    // The height hosts build frames and slide distances from.
    static constexpr double defaultHeight = 212.0;
    static constexpr double labelLeadingOffset = 20.0;
    static constexpr double buttonTrailingOffset = 10.0;

    using ButtonClosure = std::function<void(platform::Button* button, int index)>;
    using CloseClosure = std::function<void(platform::Button* button)>;

    // The choice closure is bound to the pills here and only here; the close closure is read at each tap.
    SearchMenuView(const QRectF& frame, ButtonClosure buttonClosure, CloseClosure closeButtonClosure,
        QWidget* parent = nullptr);
    // A menu without closures: its choices ignore taps.
    explicit SearchMenuView(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Outlets, filled by the layout.
    QPointer<TagButtonView> editSearch;
    QPointer<TagButtonView> searchByAddress;
    QPointer<TagButtonView> savedSearches;
    QPointer<platform::Button> closeButton;

    CloseClosure closeButtonClosure;
    ButtonClosure buttonTouched;

    // The height the menu needs as laid out: the bottom edge of its close button. (A member cannot
    // share the static constant's name.)
    double defaultHeightLaidOut() const;
    // The views hosts move one after another: the three choices from the top and the close button,
    // or the reverse when `show` is true, so the lowest leaves first when the menu drops.
    QList<platform::View*> animationSubviews(bool show) const;
    TagButtonView* tagView(ButtonIndex index) const;
    void closeButtonTouched(platform::Button* sender);

    // The layout "SearchMenuView", filled with the menu as its owner.
    static void registerNib();

private:
    void setupSubview();
    void setupTagViews();
    QList<TagButtonView*> tagViews() const;
    static QStringList tagViewTitles();
};
