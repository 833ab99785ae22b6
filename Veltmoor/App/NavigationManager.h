#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

class Property;

namespace platform {
class ViewController;
}

// The tablet shell's navigation coordinator: it shows screens in the shell's inspector pane
// and tracks whether the shell is there and online.
class NavigationManager : public QObject
{
    Q_OBJECT
public:
    // The shell's side: where inspector screens go and whether it reports being offline.
    class Container
    {
    public:
        virtual ~Container() = default;
        virtual bool isOffline() const = 0;
        virtual void showInInspector(platform::ViewController* viewController) = 0;
        virtual void hideModalOverlay() = 0;
        // Opens the listing, or the building by its number, as a new state of the shell.
        virtual void navigateToProperty(std::shared_ptr<Property> /*property*/, bool /*singlePropertyView*/) { }
        virtual void navigateToBuilding(int /*buildingID*/, bool /*singleBuildingView*/) { }
        // Shows the screen as a modal pane in `frame`, taking it over; without modal panes it is deleted.
        virtual void presentModal(platform::ViewController* viewController, const QRectF& frame);
        // Moves and resizes the modal pane now shown.
        virtual void updateModalFrame(const QRectF& /*frame*/) { }
    };

    static NavigationManager& sharedInstance();

    // The shell registers itself when it is built and clears it when it goes.
    void setContainer(Container* container) { m_container = container; }
    Container* container() const { return m_container; }
    // At sign-out: the shell goes with the main window, so the reference to it is dropped.
    void cleanup() { m_container = nullptr; }

    // True when there is no shell or it reports being offline.
    bool isOffline() const;
    // Shows the screen in the inspector pane; without a shell the screen is deleted.
    void currentStateShouldUpdateInspectorViewWith(platform::ViewController* viewController);
    // Hides the overlay that covers the shell while a modal is up.
    void didDismissModal();
    // Open a listing's or a building's detail in the shell; nothing without a shell.
    void willNavigateToProperty(std::shared_ptr<Property> property, bool singlePropertyView);
    void willNavigateToBuilding(int buildingID, bool singleBuildingView);
    // The building by its identifier text; a text that is not a whole number opens nothing.
    void willNavigateToBuilding(const QString& buildingID, bool singleBuildingView);
    // The modal pane now shown takes `newFrame` (following the keyboard); nothing without a shell.
    void shouldUpdateCurrentModalWith(const QRectF& newFrame);
    // The search by address, on its own navigation stack, as a modal pane.
    void shouldPresentAddressSearchModal();

private:
    NavigationManager() = default;
    Container* m_container = nullptr;
};
