#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/services/ImagePicker.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

class AlertController;
class LandscapeUIImagePickerController;

// Hears what the picker delivers. A picture that could not be read arrives as a null image.
class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingImage(LandscapeUIImagePickerController* picker, const QImage& image)
        = 0;
    virtual void imagePickerControllerDidCancel(LandscapeUIImagePickerController* picker) = 0;
};

// The platform's image picker as the app shows it: upright only on the phone, lying on either side on
// the tablet, and never turning with the device while it is up.
class LandscapeUIImagePickerController : public QObject
{
    Q_OBJECT

public:
    explicit LandscapeUIImagePickerController(QObject* parent = nullptr);

    platform::services::ImageSource sourceType = platform::services::ImageSource::PhotoLibrary;
    // With editing allowed the picture comes back as the user's crop of it: its centred square.
    bool allowsEditing = false;
    WeakDelegate<ImagePickerControllerDelegate> delegate;

    static bool isSourceTypeAvailable(platform::services::ImageSource source);
    static platform::services::CameraAuthorizationStatus cameraAuthorizationStatus();
    // Whether a picker for `source` may open now. A device without a camera is told so through `presentAlert`;
    // a camera the user refused runs `denied`, the screen's prompt to allow it.
    static bool mayOpen(platform::services::ImageSource source,
        const std::function<void(AlertController*)>& presentAlert, const std::function<void()>& denied);
    // The alert that sends the user to the device's settings to let the app use the camera.
    static AlertController* cameraAccessAlert();

    // The centred square of `image`, the crop the editor offers first; a null image stays null.
    static QImage editedImage(const QImage& image);

    int supportedOrientations() const;
    bool shouldAutorotate() const { return false; }

    // Opens the picker over `over` for the current source; its answer goes to the delegate.
    void present(QWidget* over);
    // Closes it; a pick still under way is answered to nobody.
    void dismiss();
    bool isPresented() const { return m_presented; }

private:
    bool m_presented = false;
    int m_generation = 0;
};
