#include "Veltmoor/ZarHUD/ZarHUDAssets.h"

#include "VeltmoorUtils/Extension/UIImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

QImage ZarHUDAssets::bundledImage(const QString& name)
{
    return UIImage::named(name).value_or(QImage());
}

QImage ZarHUDAssets::bundledImage(const QString& name, const QSize& pixelSize)
{
    const bool plain = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u"..");
    if (plain && pixelSize.isValid()) {
        for (const QString& folder : UIImage::catalogFolders()) {
            const QString path = QDir(folder).filePath(name + QStringLiteral(".svg"));
            if (!QFileInfo::exists(path))
                continue;
            QImageReader reader(path);
            reader.setScaledSize(pixelSize);
            const QImage image = reader.read();
            if (!image.isNull())
                return image;
        }
    }
    return bundledImage(name);
}
