#pragma once

// Shared pieces of the kit's tests: the app's image catalogue read from the source folder, a
// manual animation clock to step deferred work, a tag list owner that records what it hears, and
// the gallery pictures.
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace kittest {

inline QString sourceImages()
{
    return testsupport::testDataPath(u"/../../resources/images");
}

// Points the catalogue at the source images and puts time in the test's hands; undone at the end.
class KitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folders = UIImage::catalogFolders();
        UIImage::setCatalogFolders({ sourceImages() });
        platform::Device::configure(platform::DeviceProfile::phone());
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    }
    void TearDown() override
    {
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        UIImage::setCatalogFolders(m_folders);
    }
    // Moves the clock on, running what falls due.
    static void advance(double ms)
    {
        platform::AnimationClock::advance(ms);
        platform::AnimationClock::flush();
    }

private:
    QStringList m_folders;
};

// A tag list's data source and delegate over plain lists, recording every call it gets.
struct TagOwner : TagListViewDataSource, TagListViewDelegate
{
    QStringList tags;
    QList<TagViewMode> modes;
    std::optional<QColor> color;
    std::optional<QColor> border;
    TagViewMode defaultMode = TagViewMode::labelAndButton;

    QList<int> removed;
    QList<int> selected;
    QStringList searched;
    QList<std::optional<QString>> entered;
    QList<std::pair<double, bool>> heights;
    int addTouches = 0;
    int taps = 0;

    int tagListViewNumberOfItems(TagListView*, int) override { return int(tags.size()); }
    std::optional<QString> tagListViewTextAt(TagListView*, const platform::IndexPath& path) override
    {
        if (path.row < 0 || path.row >= tags.size())
            return std::nullopt;
        return tags.at(path.row);
    }
    TagViewMode tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path) override
    {
        return path.row >= 0 && path.row < modes.size() ? modes.at(path.row) : defaultMode;
    }
    std::optional<QColor> tagListViewColorAt(TagListView*, int) override { return color; }
    std::optional<QColor> tagListViewBorderColorAt(TagListView*, int) override { return border; }

    void tagListViewRemoveTagAtRow(TagListView*, int row) override { removed << row; }
    void tagListViewWillAnimateToHeight(TagListView*, double height, bool expanded) override
    {
        heights << std::make_pair(height, expanded);
    }
    void tagListViewAddButtonTouched(TagListView*, platform::Button*) override { ++addTouches; }
    void tagListViewSearch(TagListView*, const QString& text) override { searched << text; }
    void tagListViewDidSelect(TagListView*, int row) override { selected << row; }
    void tagListViewEntered(TagListView*, const std::optional<QString>& text) override { entered << text; }
    void tagListViewHandleTapGesture(TagListView*, platform::GestureRecognizer*) override { ++taps; }
};

// A list owned by `owner`, in `mode`, laid out at `width`.
inline std::unique_ptr<TagListView> makeList(
    TagOwner& owner, TagListViewMode mode, double width = 320, double height = 120)
{
    auto list = std::make_unique<TagListView>(QRectF(0, 0, width, height));
    list->dataSource = &owner;
    list->delegate = &owner;
    list->set(mode);
    list->setTitle(QStringLiteral("Tags"));
    list->layoutIfNeeded();
    list->collectionView()->reloadData();
    list->layoutIfNeeded();
    return list;
}

// The devices the gallery draws for.
struct Device
{
    QString name;
    platform::DeviceProfile profile;
};

inline QList<Device> devices()
{
    return { { QStringLiteral("phone"), platform::DeviceProfile::phone() },
        { QStringLiteral("tablet"), platform::DeviceProfile::tablet() } };
}

// A gallery's test: animations finish at once, and widthOf() puts the device in place and gives
// its screen's width.
class GalleryTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    }
    static double widthOf(const Device& device)
    {
        platform::Device::configure(device.profile);
        return device.profile.portraitSize.width();
    }
};

// Stacks the views top to bottom with their captions on white, `width` points wide, into
// gallery/<name>-<device>.png beside the test program.
inline void saveGallery(
    const QString& name, const QString& device, const QList<std::pair<QString, QWidget*>>& views, double width)
{
    for (int i = 0; i < 3; ++i)
        testsupport::settle();
    constexpr int caption = 18;
    constexpr int gap = 12;
    int height = gap;
    for (const auto& [title, view] : views)
        height += caption + view->height() + gap;
    QImage page(QSize(int(width), height) * 2, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(2);
    page.fill(QColor(0xf4, 0xf5, 0xf7));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    int y = gap;
    for (const auto& [title, view] : views) {
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.drawText(QRectF(12, y, width - 24, caption), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += caption;
        const QPixmap picture = view->grab();
        painter.drawPixmap(QPointF(0, y), picture);
        y += view->height() + gap;
    }
    painter.end();
    const QString folder = testsupport::galleryFolder();
    const QString file = folder + name + u'-' + device + QStringLiteral(".png");
    ASSERT_TRUE(page.save(file)) << qPrintable(file);
}

} // namespace kittest
