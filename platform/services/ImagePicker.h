#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::services {

enum class ImageSource { PhotoLibrary, Camera };

// Whether the app may record video with the camera, which taking a picture needs.
enum class CameraAuthorizationStatus { notDetermined, restricted, denied, authorized };

struct PickedImage
{
    QImage image;
    QString filePath;
};

// Lets the user choose a picture. The completion runs on the main thread after the call
// has returned, with nothing when the user cancelled; a chosen file that is not a readable
// image comes with a null image and its path, so the caller can say so.
class ImagePicker
{
public:
    static ImagePicker& shared();
    static void setShared(std::shared_ptr<ImagePicker> picker);

    virtual ~ImagePicker() = default;

    virtual bool isSourceAvailable(ImageSource source) const = 0;
    virtual CameraAuthorizationStatus cameraAuthorizationStatus() const = 0;
    virtual void pickImage(
        QWidget* parent, ImageSource source, std::function<void(std::optional<PickedImage>)> completion)
        = 0;
};

} // namespace platform::services
