#pragma once

#include "Veltmoor/Account/LandscapeUIImagePickerController.h"
#include "Veltmoor/MyListings/Autopopulating.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Views/Cells/ImageLoaderCollectionViewCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TextView.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class NewListingContainerViewController;

// The last step of the new-listing flow: photos and floor plans, each taken or chosen one at a time,
// put in order by dragging, and the description. Back returns to the unit step; Submit stores the draft
// as submitted.
class NewListingSubmitViewController : public VeltmoorViewController,
                                       public Autopopulating,
                                       public ImageLoaderNewImageViewProtocol,
                                       public ImagePickerControllerDelegate,
                                       private platform::CollectionViewDataSource,
                                       private platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    // One picture of a list: the picture itself (null while a stored one is still loading) and, once the
    // server keeps it, its id there.
    struct DraftImage
    {
        QImage image;
        std::optional<qint64> serverId;
        quint64 localKey = 0;
        // What the strip draws: the picture at the size of a tile on a sharp screen.
        QImage thumbnail;
    };
    // A picture the server does not have yet.
    struct PendingImage
    {
        bool floorplan = false;
        quint64 localKey = 0;
        QImage image;
    };

    explicit NewListingSubmitViewController(QObject* parent = nullptr);
    ~NewListingSubmitViewController() override;

    NewListingContainerViewController* container() const;

    platform::CollectionView* photosCollectionView() const { return m_photosCollectionView; }
    platform::CollectionView* floorplansCollectionView() const { return m_floorplansCollectionView; }
    platform::TextView* descriptionTextView() const { return m_descriptionTextView; }
    platform::Button* backButton() const { return m_backButton; }
    platform::Button* submitButton() const { return m_submitButton; }
    LandscapeUIImagePickerController* imagePicker() const { return m_imagePicker; }
    const QList<DraftImage>& photosCollectionViewDataSourceArray() const { return m_photos; }
    const QList<DraftImage>& floorplansCollectionViewDataSourceArray() const { return m_floorplans; }
    bool hasPendingHandler() const { return bool(m_didSelectImage); }
    platform::LongPressGestureRecognizer* photosCollectionViewLongPress() const { return m_photosLongPress; }
    platform::LongPressGestureRecognizer* floorplansCollectionViewLongPress() const { return m_floorplansLongPress; }

    // What the step holds for the draft.
    QString descriptionText() const;
    // The first picture the server lacks, photos before floor plans.
    std::optional<PendingImage> nextImageToUpload() const;
    void imageWasStored(quint64 localKey, qint64 serverId);
    // The server's ids of one list, in its order (pictures it lacks are left out).
    QList<qint64> storedImageIds(bool floorplan) const;
    // The picture as it goes up: at most 2,048 pixels on its longer side, JPEG of quality 0.85.
    static QImage scaledForUpload(const QImage& image);
    static QByteArray jpegForUpload(const QImage& image);
    static constexpr int maximumUploadSide = 2048;
    static constexpr int thumbnailSide = 320;

    void autopopulate(const std::shared_ptr<Listing>& forListing) override;
    void shouldSelectImage(ImageLoaderNewImageView::ImageKind kind) override;
    virtual void shouldSelectPhoto();
    virtual void requestCameraAccessPrompt();
    virtual void backButtonTapped(QObject* sender = nullptr);
    virtual void submitButtonTapped(QObject* sender = nullptr);
    virtual void collectionViewLongPress(platform::GestureRecognizer* sender);
    virtual void keyboardWillChangeFrame(const QVariantMap& userInfo);
    void imagePickerControllerDidFinishPickingImage(LandscapeUIImagePickerController* picker, const QImage& image) override;
    void imagePickerControllerDidCancel(LandscapeUIImagePickerController* picker) override;

    // The chooser's choices, as the alert shows them.
    static inline const QString cameraTitle = QStringLiteral("CAMERA");
    static inline const QString libraryTitle = QStringLiteral("LIBRARY");

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    virtual void configureCollectionViews();
    virtual void configureNotifications();

private:
    QList<DraftImage>* listFor(platform::CollectionView* collectionView);
    // A picked picture as the list keeps it: no larger than it will go up, with its tile's thumbnail.
    DraftImage makeDraftImage(const QImage& picked);
    void openPicker(platform::services::ImageSource source);
    void presentAlert(platform::ViewController* alert);
    void loadStoredImages(qint64 draftId);

    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    platform::CollectionReusableView* viewForSupplementaryElement(
        platform::CollectionView*, const QString& kind, const platform::IndexPath& path) override;
    bool canMoveItem(platform::CollectionView*, const platform::IndexPath& path) override;
    void moveItem(platform::CollectionView*, const platform::IndexPath& from, const platform::IndexPath& to) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;

    QPointer<platform::CollectionView> m_photosCollectionView;
    QPointer<platform::CollectionView> m_floorplansCollectionView;
    QPointer<platform::TextView> m_descriptionTextView;
    QPointer<platform::Button> m_backButton;
    QPointer<platform::Button> m_submitButton;
    QPointer<LandscapeUIImagePickerController> m_imagePicker;
    QPointer<platform::LongPressGestureRecognizer> m_photosLongPress;
    QPointer<platform::LongPressGestureRecognizer> m_floorplansLongPress;
    QList<DraftImage> m_photos;
    QList<DraftImage> m_floorplans;
    std::function<void(const QImage&)> m_didSelectImage;
    quint64 m_nextKey = 1;
    const Listing* m_populatedFrom = nullptr;
    QList<APIClient::RequestHandle> m_imageLoads;
    platform::ObserverToken m_keyboardObserver;
};
