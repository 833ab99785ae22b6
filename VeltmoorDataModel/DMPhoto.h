#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One image that a report may show, with the user's choice of it. Photos are shared: every form
// and item that holds the same photo sees the same choice.
class DMPhoto
{
public:
    DMPhoto() = default;
    explicit DMPhoto(const QString& urlString)
        : urlString(urlString)
    {
    }

    // A separate photo with the same values; choosing it leaves this one as it is.
    std::shared_ptr<DMPhoto> copy() const { return std::make_shared<DMPhoto>(*this); }

    std::optional<qint64> id;
    QString urlString;
    bool isSelected = false;
};

using DMPhotoList = QList<std::shared_ptr<DMPhoto>>;
