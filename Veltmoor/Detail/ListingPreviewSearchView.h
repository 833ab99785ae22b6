#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform
class ListingPreviewSearchView;

// What the filter-and-sort row reports; the host filters, sorts and opens the sort choices.
class ListingPreviewSearchViewDelegate
{
public:
    virtual ~ListingPreviewSearchViewDelegate() = default;
    virtual void listingPreviewSearchViewShouldBeginEditing(
        ListingPreviewSearchView* view, platform::TextField* textField) = 0;
    // The whole new text after every change, the empty text when the field is cleared.
    virtual void listingPreviewSearchViewDidUpdateSearchText(ListingPreviewSearchView* view, const QString& text) = 0;
    virtual void listingPreviewSearchViewDidEndEditing(ListingPreviewSearchView* view, platform::TextField* textField)
        = 0;
    // The caret has already been told to turn when this arrives.
    virtual void listingPreviewSearchViewTouchedButton(ListingPreviewSearchView* view, platform::Button* button) = 0;
};

// The row under a segmented header: a filter field, a sort caption, a sort button and a caret that turns
// upside down while the sort choices are open. It keeps no filter or sort state of its own.
class ListingPreviewSearchView : public platform::View, public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    static inline const QString nibName = QStringLiteral("ListingPreviewSearchView");

    explicit ListingPreviewSearchView(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Outlets, connected by the layout "ListingPreviewSearchView".
    QPointer<platform::ImageView> caretDownImgView;
    QPointer<platform::TextField> searchTextField;
    QPointer<platform::Label> sortLabel;
    QPointer<platform::Button> sortButton;
    // Not owned.
    WeakDelegate<ListingPreviewSearchViewDelegate> delegate;

    // The identifier is "Listing Preview Sort Button" followed directly by `suffix`.
    void setSortButton(const QString& suffix);
    // Turns the caret to the open (half a turn) or the closed (upright) position, animated.
    void rotateCaretView(bool open);
    void sortButtonTouched(platform::Button* sender);

    // platform::TextFieldDelegate
    bool textFieldShouldBeginEditing(platform::TextField* textField) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* textField, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldReturn(platform::TextField* textField) override;
    bool textFieldShouldClear(platform::TextField* textField) override;
    void textFieldDidEndEditing(platform::TextField* textField, EndReason reason) override;

    static void registerNib();
};
