/*
 * Offers pictures through a Qt file dialog or a preset test answer. Each pickImage() is logged and
 * then settled in order: an unavailable source gives nothing, a test answer comes next, and
 * otherwise the dialog is opened. These paths share the answer lambda, which queues the loading
 * and the completion on the main thread.
 */
#include "platform/services/LocalImagePicker.h"

#include "platform/core/Dispatch.h"
#include "platform/services/EventLog.h"
#include "platform/ui/ScreenDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace platform::services {

namespace {
// A picture bigger than this many pixels is refused rather than decoded.
constexpr qint64 maximumPixels = 100'000'000;
} // namespace

// Widgets need the application object, so the dialog is deleted only while that still exists.
LocalImagePicker::~LocalImagePicker()
{
    if (QCoreApplication::instance())
        delete m_dialog.data();
}

bool LocalImagePicker::isSourceAvailable(ImageSource source) const
{
    return source == ImageSource::PhotoLibrary || m_hasCamera;
}

// The flag tells a preset cancel (nullopt) from no preset at all; pickImage() does not use the
// answer up, so it serves later picks too.
void LocalImagePicker::setTestAnswer(std::optional<QString> filePath)
{
    m_hasTestAnswer = true;
    m_testAnswer = std::move(filePath);
}

PickedImage LocalImagePicker::load(const QString& filePath)
{
    QImageReader reader(filePath);
    reader.setAutoTransform(true);
    // The size is asked for before decoding. 10000 x 10000 is exactly the limit and is read, 10001
    // x 10000 is refused; widening to qint64 first keeps large products from overflowing int. An
    // unknown size goes on to read(), which yields a null image on failure.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels)
        return PickedImage { QImage(), filePath };
    return PickedImage { reader.read(), filePath };
}

void LocalImagePicker::pickImage(
    QWidget* parent, ImageSource source, std::function<void(std::optional<PickedImage>)> completion)
{
    EventLog::shared().record(QStringLiteral("image-picker"), QStringLiteral("call"), QStringLiteral("pickImage"),
        { { QStringLiteral("source"),
            source == ImageSource::Camera ? QStringLiteral("camera") : QStringLiteral("photoLibrary") } });
    auto answer = [this, completion](std::optional<QString> path) {
        dispatchMain(this, [completion, path] {
            if (completion)
                completion(path ? std::optional<PickedImage>(load(*path)) : std::nullopt);
        });
    };
    if (!isSourceAvailable(source)) {
        answer(std::nullopt);
        return;
    }
    if (m_hasTestAnswer) {
        answer(m_testAnswer);
        return;
    }
    delete m_dialog.data();
    auto* dialog = new QFileDialog(
        parent, tr("Choose a Photo"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Drawn by Qt, so that it can stand inside the device's screen as its other dialogs do.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(tr("Images (*.jpg *.jpeg *.png *.heic *.bmp *.gif *.webp)"));
    connect(dialog, &QFileDialog::finished, this, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        // selectedFiles() can name something even after a cancel, so the result code is checked as
        // well.
        answer(result == QDialog::Accepted && !files.isEmpty() ? std::optional<QString>(files.first()) : std::nullopt);
    });
    m_dialog = dialog;
    ScreenDialog::open(dialog);
}

} // namespace platform::services
