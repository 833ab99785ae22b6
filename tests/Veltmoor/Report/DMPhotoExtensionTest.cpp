// A report photo's image: absent until its load has put it in memory, then shared by every photo
// of the same address.
#include "Veltmoor/Report/DMPhotoExtension.h"

#include "support/PostedWork.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

TEST(DMPhotoImage, AbsentUntilLoadedThenSharedByTheAddress)
{
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    QImage image(5, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file));
    const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);

    // A second record made before the first load ends asks for the same image.
    const auto first = DMPhotoExtension::makePhoto(std::nullopt, url);
    EXPECT_FALSE(first->id);
    EXPECT_FALSE(first->isSelected);
    EXPECT_FALSE(DMPhotoExtension::image(*first)); // the load ends later, on the event loop
    const DMPhoto later(url);
    ASSERT_TRUE(testsupport::waitUntil([&] { return DMPhotoExtension::image(*first).has_value(); }));
    ASSERT_TRUE(DMPhotoExtension::image(later));
    EXPECT_EQ(DMPhotoExtension::image(later)->size(), QSize(5, 2));

    // An address that never loads stays without an image.
    const auto missing = DMPhotoExtension::makePhoto(3, QStringLiteral("file:///nowhere/none.png"), true);
    EXPECT_EQ(missing->id, 3);
    EXPECT_TRUE(missing->isSelected);
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
    EXPECT_FALSE(DMPhotoExtension::image(*missing));
}
