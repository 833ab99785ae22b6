#pragma once

#include "Veltmoor/MyListings/Autopopulating.h"
#include "Veltmoor/MyListings/ListingDraft.h"
#include "Veltmoor/MyListings/NewListingFeatureGrid.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TextField.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include <QPointer>

#include <array>
#include <optional>

class NewListingContainerViewController;

// The second step of the new-listing flow: the unit's eight figures and the unit's features. Nothing
// here is required; the figures are checked only when the draft is saved.
class NewListingUnitViewController : public VeltmoorViewController,
                                     public Autopopulating,
                                     private platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit NewListingUnitViewController(QObject* parent = nullptr);

    NewListingContainerViewController* container() const;

    // A1 to A4, then B1 to B4.
    QPointer<platform::TextField> textA1, textA2, textA3, textA4, textB1, textB2, textB3, textB4;
    std::array<platform::TextField*, 8> textFields() const;
    // The label each field carries, in the same order: "UNIT", "BEDROOMS", …
    static const std::array<QString, 8>& fieldTitles();

    platform::CollectionView* featureSelectionCollectionView() const { return m_featureGrid.collectionView(); }
    const QList<EntityFeature>& featureSelectionCollectionViewDataSourceArray() const { return m_featureGrid.features(); }
    platform::Button* nextButton() const { return m_nextButton; }
    platform::Button* backButton() const { return m_backButton; }

    // The figures as typed (blanks around them dropped).
    ListingDraft::Unit unitFields() const;
    // The title of the first figure that is not a number (the unit itself may be any text; bathrooms
    // take one decimal place), or none.
    std::optional<QString> fieldThatIsNotANumber() const;

    void autopopulate(const std::shared_ptr<Listing>& forListing) override;
    virtual void nextButtonTapped(QObject* sender = nullptr);
    virtual void backButtonTapped(QObject* sender = nullptr);
    virtual void keyboardWillChangeFrame(const QVariantMap& userInfo);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    virtual void configureTextFields();
    virtual void configureFeatureSelectionCollectionView();
    virtual void configureNotifications();

private:
    void textFieldDidEndEditing(platform::TextField* textField, platform::TextFieldDelegate::EndReason) override;

    NewListingFeatureGrid m_featureGrid;
    std::array<QPointer<platform::Label>, 8> m_titles;
    std::array<QPointer<platform::View>, 8> m_underlines;
    QPointer<platform::Button> m_nextButton;
    QPointer<platform::Button> m_backButton;
    const Listing* m_populatedFrom = nullptr;
    platform::ObserverToken m_keyboardObserver;
};
