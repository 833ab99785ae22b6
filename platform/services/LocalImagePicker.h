#pragma once

#include "platform/services/ImagePicker.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>

namespace platform::services {

// Pictures come from files, chosen in a QFileDialog; there is no camera. Tests set the
// answer instead of showing the dialog: setTestAnswer(path) picks that file,
// setTestAnswer(std::nullopt) cancels.
class LocalImagePicker : public QObject, public ImagePicker
{
    Q_OBJECT
public:
    ~LocalImagePicker() override;

    bool isSourceAvailable(ImageSource source) const override;
    void pickImage(
        QWidget* parent, ImageSource source, std::function<void(std::optional<PickedImage>)> completion) override;

    void setTestAnswer(std::optional<QString> filePath);
    void clearTestAnswer() { m_hasTestAnswer = false; }

    // Reads an image file; nothing when it is not one (or far too large).
    static std::optional<PickedImage> load(const QString& filePath);

private:
    bool m_hasTestAnswer = false;
    std::optional<QString> m_testAnswer;
    QPointer<QFileDialog> m_dialog;
};

} // namespace platform::services
