#pragma once

#include "platform/services/ImagePicker.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>

namespace platform::services {

// Pictures come from files, chosen in a QFileDialog; there is no camera, and its access was never
// asked for. Tests set the answer instead of showing the dialog: setTestAnswer(path) picks that
// file, setTestAnswer(std::nullopt) cancels; they may also give the device a camera (which then
// answers the same way) and set its authorisation.
class LocalImagePicker : public QObject, public ImagePicker
{
    Q_OBJECT
public:
    ~LocalImagePicker() override;

    bool isSourceAvailable(ImageSource source) const override;
    CameraAuthorizationStatus cameraAuthorizationStatus() const override { return m_cameraStatus; }
    void pickImage(
        QWidget* parent, ImageSource source, std::function<void(std::optional<PickedImage>)> completion) override;

    void setTestAnswer(std::optional<QString> filePath);
    void clearTestAnswer() { m_hasTestAnswer = false; }
    void setCameraForTesting(bool available, CameraAuthorizationStatus status)
    {
        m_hasCamera = available;
        m_cameraStatus = status;
    }

    // Reads an image file; a null image when it is not one (or far too large).
    static PickedImage load(const QString& filePath);

private:
    bool m_hasTestAnswer = false;
    std::optional<QString> m_testAnswer;
    bool m_hasCamera = false;
    CameraAuthorizationStatus m_cameraStatus = CameraAuthorizationStatus::notDetermined;
    QPointer<QFileDialog> m_dialog;
};

} // namespace platform::services
