/*
 * Decides whether an image picker may open, opens the platform's shared one and passes its answer
 * to a weakly held delegate. Callers ask mayOpen first, set the source, delegate and editing flag,
 * then call present. Delivering an answer does not end the presentation: isPresented stays true
 * until dismiss is called.
 */
#include "Veltmoor/Account/LandscapeUIImagePickerController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "platform/ui/Device.h"

LandscapeUIImagePickerController::LandscapeUIImagePickerController(QObject* parent)
    : QObject(parent)
{
}

bool LandscapeUIImagePickerController::isSourceTypeAvailable(platform::services::ImageSource source)
{
    return platform::services::ImagePicker::shared().isSourceAvailable(source);
}

platform::services::CameraAuthorizationStatus LandscapeUIImagePickerController::cameraAuthorizationStatus()
{
    return platform::services::ImagePicker::shared().cameraAuthorizationStatus();
}

bool LandscapeUIImagePickerController::mayOpen(platform::services::ImageSource source,
    const std::function<void(AlertController*)>& presentAlert, const std::function<void()>& denied)
{
    using platform::services::ImageSource;
    if (source != ImageSource::Camera)
        return true;
    // Asking for a camera the device does not have would fail; say so instead.
    if (!isSourceTypeAvailable(ImageSource::Camera)) {
        presentAlert(Constants::Alert(QStringLiteral("UNABLE TO ACCESS CAMERA"),
            QStringLiteral("NO CAMERA IS AVAILABLE ON THIS DEVICE"), QStringLiteral("OK")));
        return false;
    }
    // Only an outright denial stops the camera here; any other status lets the picker open.
    if (cameraAuthorizationStatus() == platform::services::CameraAuthorizationStatus::denied) {
        denied();
        return false;
    }
    return true;
}

AlertController* LandscapeUIImagePickerController::cameraAccessAlert()
{
    return Constants::Alert(QStringLiteral("UNABLE TO ACCESS CAMERA"),
        QStringLiteral("VISIT IPHONE SETTINGS TO ENABLE VELTMOOR TO USE YOUR CAMERA"), QStringLiteral("OK"));
}

QImage LandscapeUIImagePickerController::editedImage(const QImage& image)
{
    if (image.isNull())
        return image;
    // The shorter side sets the square: 400 by 300 gives a side of 300 cut from x 50, y 0. Integer
    // division puts an odd spare pixel on the right or bottom.
    const int side = std::min(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

int LandscapeUIImagePickerController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void LandscapeUIImagePickerController::present(QWidget* over)
{
    m_presented = true;
    // After a dismiss and a second present the flag is true again, so it alone would let the first
    // pick's late answer through. That pick still carries number 1 while the counter stands at 2,
    // and is dropped.
    const int generation = ++m_generation;
    QPointer<LandscapeUIImagePickerController> self(this);
    platform::services::ImagePicker::shared().pickImage(
        over, sourceType, [self, generation](std::optional<platform::services::PickedImage> picked) {
            if (!self || self->m_generation != generation || !self->m_presented)
                return;
            ImagePickerControllerDelegate* listener = self->delegate.get();
            // With the delegate gone nobody is left to call dismiss, so the flag is cleared here.
            if (!listener) {
                self->m_presented = false;
                return;
            }
            // The editing flag is read when the answer arrives, whereas the source was read when
            // the picker opened.
            if (picked)
                listener->imagePickerControllerDidFinishPickingImage(
                    self, self->allowsEditing ? editedImage(picked->image) : picked->image);
            else
                listener->imagePickerControllerDidCancel(self);
        });
}

void LandscapeUIImagePickerController::dismiss()
{
    // The counter can stay as it is: the cleared flag blocks a late answer until the next present
    // raises the number.
    m_presented = false;
}
