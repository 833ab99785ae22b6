#include "platform/ui/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

namespace {
std::shared_ptr<Pasteboard>& generalInstance()
{
    static std::shared_ptr<Pasteboard> instance;
    return instance;
}
} // namespace

Pasteboard& Pasteboard::general()
{
    std::shared_ptr<Pasteboard>& instance = generalInstance();
    if (!instance)
        instance = std::make_shared<ClipboardPasteboard>();
    return *instance;
}

void Pasteboard::setGeneral(std::shared_ptr<Pasteboard> pasteboard)
{
    generalInstance() = std::move(pasteboard);
}

QString ClipboardPasteboard::string() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void ClipboardPasteboard::setString(const QString& string)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(string);
}

QImage ClipboardPasteboard::image() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

void ClipboardPasteboard::setImage(const QImage& image)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
}

} // namespace platform
