#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include <QPointer>

#include <memory>

class Property;

// One of the agent's listings, opened from the my-listings grid as a modal of the tablet shell. It
// shows the listing as it stands (photo, address, neighborhood, price) and changes nothing; closing it
// is its only action.
class EditListingViewController : public VeltmoorViewController, public ModalViewController
{
    Q_OBJECT

public:
    explicit EditListingViewController(QObject* parent = nullptr);

    std::shared_ptr<Property> listing;

    virtual void configureNavBar();
    // The close button: on the tablet the shell takes the modal away; on the phone nothing.
    virtual void dismiss(QObject* sender = nullptr);
    using platform::ViewController::dismiss;
    void cancel() override { dismiss(); }

    platform::Label* addressLabel() const { return m_addressLabel; }
    platform::Label* neighborhoodLabel() const { return m_neighborhoodLabel; }
    platform::Label* priceLabel() const { return m_priceLabel; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void fillContent();

    QPointer<platform::ImageView> m_image;
    QPointer<platform::Label> m_addressLabel;
    QPointer<platform::Label> m_neighborhoodLabel;
    QPointer<platform::Label> m_priceLabel;
};
