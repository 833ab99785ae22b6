#pragma once

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "platform/ui/CollectionView.h"

#include <QList>
#include <QPointer>

#include <memory>

class CompareCell;
class CompareCollectionViewControllerLayout;
class Property;
namespace platform {
class GestureRecognizer;
}

// The quick compare: the listings of the compare list side by side, one column each, newest
// addition first; two columns fill the phone's width and six the tablet's pane. A swipe up on a
// column offers to take the listing off the list; a tap opens the listing. With no listing the
// screen shows the compare empty state, whose button closes it.
class CompareViewController : public VeltmoorViewController,
                              public platform::CollectionViewDataSource,
                              public platform::CollectionViewDelegate,
                              public EmptyScreenButtonDelegate,
                              public OnboardingProtocol,
                              public platform::CoachMarksControllerDataSource
{
    Q_OBJECT

public:
    // Takes the compare list as it is now.
    explicit CompareViewController(QObject* parent = nullptr);
    ~CompareViewController() override;

    // The listings shown, one column each.
    QList<std::shared_ptr<Property>> properties;
    QPointer<EmptyScreen> emptyScreen;
    platform::CollectionView* collectionView() const { return m_collectionView; }
    CompareCollectionViewControllerLayout* layout() const;

    CoachMarksController* coachMarksController() const override { return m_coachMarksController.get(); }
    // ---- Tour steps (the swipe hint) ----
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;
    platform::CoachMark coachMarkAt(platform::CoachMarksController* controller, int index) override;
    platform::CoachMarkViews coachMarkViewsAt(
        platform::CoachMarksController* controller, int index, const platform::CoachMark& mark) override;

    void configureNotifications();
    void configureEmptyScreen();
    void configureCollectionView();
    void configureNavigationBar();
    // Asks whether to take the swiped column's listing off the list.
    void didSwipeUpOnCell(platform::GestureRecognizer& recognizer);
    // Closes the screen: a fade on the phone, the shell's default state on the tablet.
    void dismiss(QObject* sender = nullptr);
    void showEmptyScreen();
    void hideEmptyScreen();
    // EmptyScreenButtonDelegate: "START SEARCHING" closes the screen.
    void buttonTapped(EmptyScreen* screen) override;
    // The list changed elsewhere: shows it anew.
    void toCompareCountChaged();

    // The cell prototype's reuse identifier.
    static QString reuseIdentifier();

    // CollectionViewDataSource and CollectionViewDelegate.
    int numberOfItems(platform::CollectionView* view, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* view, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(platform::CollectionView* view, platform::CollectionViewLayout* layout,
        const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView* view, const platform::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    // The part of the view below the navigation bar, where the columns and the empty state go.
    QRectF contentFrame();
    // Takes the column's listing off the list, its file and the screen; a change the list refuses
    // leaves the column and tells the user.
    void removeColumn(CompareCell* cell);

    QPointer<platform::CollectionView> m_collectionView;
    std::unique_ptr<CoachMarksController> m_coachMarksController;
};
