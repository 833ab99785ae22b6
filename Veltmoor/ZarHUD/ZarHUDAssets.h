#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The HUD's images by name, looked up in the app's image catalogue at every access.
class ZarHUDAssets
{
public:
    ZarHUDAssets() = delete;

    static QImage crossImage() { return bundledImage(QStringLiteral("cross")); }
    static QImage checkmarkImage() { return bundledImage(QStringLiteral("checkmark")); }
    static QImage progressActivityImage() { return bundledImage(QStringLiteral("progress_activity")); }
    static QImage progressCircularImage() { return bundledImage(QStringLiteral("progress_circular")); }
    // An empty image when the catalogue has none of that name.
    static QImage bundledImage(const QString& name);
    // The same image drawn at `pixelSize` when it is a drawing, so icons shown large stay sharp.
    static QImage bundledImage(const QString& name, const QSize& pixelSize);
};
