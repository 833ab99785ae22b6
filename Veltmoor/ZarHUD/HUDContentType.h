#pragma once

#include <QImage>
#include <QString>

namespace platform {
class View;
}

// What the HUD facade is to show; each value builds a new content view.
struct HUDContentType
{
    enum class Kind {
        image,
        rotatingImage,
        labeledSuccess,
        labeledError,
        labeledProgress,
        labeledImage,
        labeledRotatingImage,
        label,
        success,
        error,
        progress,
        systemActivity,
    };

    Kind kind = Kind::progress;
    QImage image;
    QString title; // also the text of `label`
    QString subtitle;

    static HUDContentType makeImage(const QImage& image) { return { Kind::image, image, {}, {} }; }
    static HUDContentType makeRotatingImage(const QImage& image) { return { Kind::rotatingImage, image, {}, {} }; }
    static HUDContentType labeledSuccess(const QString& title, const QString& subtitle)
    {
        return { Kind::labeledSuccess, {}, title, subtitle };
    }
    static HUDContentType labeledError(const QString& title, const QString& subtitle)
    {
        return { Kind::labeledError, {}, title, subtitle };
    }
    static HUDContentType labeledProgress(const QString& title, const QString& subtitle)
    {
        return { Kind::labeledProgress, {}, title, subtitle };
    }
    static HUDContentType labeledImage(const QImage& image, const QString& title, const QString& subtitle)
    {
        return { Kind::labeledImage, image, title, subtitle };
    }
    static HUDContentType labeledRotatingImage(const QImage& image, const QString& title, const QString& subtitle)
    {
        return { Kind::labeledRotatingImage, image, title, subtitle };
    }
    static HUDContentType label(const QString& text) { return { Kind::label, {}, text, {} }; }
    static HUDContentType success() { return { Kind::success, {}, {}, {} }; }
    static HUDContentType error() { return { Kind::error, {}, {}, {} }; }
    static HUDContentType progress() { return { Kind::progress, {}, {}, {} }; }
    static HUDContentType systemActivity() { return { Kind::systemActivity, {}, {}, {} }; }

    // A new content view for this value; the caller owns it.
    platform::View* makeContentView() const;
};
