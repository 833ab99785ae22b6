#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The pictures of a detail header's photo strip, in page order.
class InfoHeaderCollectionViewDataSource
{
public:
    static inline const QString imageCellReuseIdentifier = QStringLiteral("PropertyPictureCollectionViewCell");

    QList<QUrl> pictures;
};
