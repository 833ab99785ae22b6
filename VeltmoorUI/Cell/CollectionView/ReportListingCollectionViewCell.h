#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/GestureRecognizer.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Button;
class Label;
class PanGestureRecognizer;
class StackView;
} // namespace platform
class ListingInfoView;

// One listing of the report wizard's subject and comparables: an order number, a drag handle and
// three lines of facts on a front view that swipes left to uncover edit and delete. While the
// wizard drags a card to reorder the list, the card turns see-through.
class ReportListingCollectionViewCell : public platform::CollectionViewCell,
                                        public ReusableView,
                                        public NibLoadableView,
                                        public SlideableCell,
                                        public platform::GestureRecognizerDelegate
{
    Q_OBJECT

public:
    static constexpr double height = 86;

    explicit ReportListingCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    // Outlets, filled by the nib.
    platform::Label* orderLabel = nullptr;
    platform::Button* dragButton = nullptr;
    platform::View* leftView = nullptr;
    platform::StackView* buttonStackView = nullptr;
    ListingInfoView* listingInfoView = nullptr;
    platform::View* frontView = nullptr;
    platform::View* backgroundView = nullptr;

    std::function<void(platform::Button*)> editButtonClosure;
    std::function<void(platform::Button*)> deleteButtonClosure;
    // The wizard's screen; held without ownership.
    platform::DelegateRef<SlideableCellDelegate> delegate;

    virtual void awakeFromNib();
    virtual void setupSubview();
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

public:
    void setOrderLabel(const std::optional<QString>& text);
    // Line 1: the address, ordinal suffixes raised, shrinking to fit.
    void setAddress(const std::optional<QString>& address);
    // Line 2: one label per text, after what the line holds.
    void setLine2Text(const QStringList& texts);
    // Line 3: one label per text, ft² raised, shrinking to fit.
    void setLine3Text(const QStringList& texts);
    // The left column: 23 points and hidden for the subject, 46 and shown otherwise.
    void hideLeftView(bool hide);
    // Edit (when asked for) then delete behind the front view; earlier buttons go.
    void setupSlidableViewButtons(bool showEdit);
    void setupSlidableViewDeleteButton();
    // The front view's swipe recognizer: one per card, the one made before replaced.
    void setUpGestureRecognition();
    platform::PanGestureRecognizer* swipeRecognizer() const { return m_swipe; }
    // Recognizers the wizard adds to the card land on the drag handle.
    void addGestureRecognizer(platform::GestureRecognizer* recognizer);
    // The drag look: see-through at alpha 0.5, buttons hidden, front view not touchable.
    void animateTranparentBackground(bool transparent, bool animated);
    void editButtonTouched(platform::Button* sender);
    void crossButtonTouched(platform::Button* sender);

    // SlideableCell.
    platform::View* slideableView() const override { return frontView; }
    platform::View* background() const override { return backgroundView; }
    platform::View* container() const override { return nullptr; }
    double pullDistanceToStateChange() const override { return 35; }
    double pointOfNoReturn() const override;
    double minX() const override { return m_minX; }
    double maxOverpull() const override { return 30; }
    State state() const override { return m_state; }
    void setState(State state) override { m_state = state; }
    SlideableCellDelegate* slideDelegate() const override { return delegate; }
    bool swipeEngaged() const override { return m_swipeEngaged; }
    void setSwipeEngaged(bool engaged) override { m_swipeEngaged = engaged; }
    void panGestureDetected(platform::PanGestureRecognizer* recognizer) override;

    bool shouldRecognizeSimultaneously(platform::GestureRecognizer*, platform::GestureRecognizer*) override
    {
        return true;
    }

private:
    // A label for `line` (1 to 3): one the card showed there before its reuse, or a new one.
    platform::Label* lineLabel(int line);
    void appendLine(const QStringList& texts, bool raiseSquareFeet);

    double m_minX = 0;
    State m_state = State::closed;
    bool m_swipeEngaged = false;
    platform::PanGestureRecognizer* m_swipe = nullptr;
};
