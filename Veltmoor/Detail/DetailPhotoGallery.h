#pragma once

#include "Veltmoor/Views/ExamplePhoto.h"
#include "platform/services/PhotoGallery.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

// What the listing and building screens do alike around the photo viewer they open over their header.
namespace DetailPhotoGallery {

// As the viewer closes the device turns back: to portrait on the phone; on the tablet, when it is held
// upright, to device orientation 4 (interface landscape left), else it stays as it is.
void restoreOrientation();

// A viewer as both screens open it, telling `delegate`: its close button white over the photos. The action
// button stays for the building's photos' share sheet; the listing's screen hides it.
std::shared_ptr<platform::services::PhotoGallery> makeViewer(platform::services::PhotoGalleryDelegate* delegate);

// The action button on photo `index` of `photos`: on the tablet a photo that has arrived is shared (copied),
// the viewer says so in itself, and `completed` hears of it; true then. On the phone, or for a photo still
// loading, false: the viewer's own action runs, which says so the same way.
bool shareOnTablet(const QList<std::shared_ptr<ExamplePhoto>>& photos, int index,
    const std::shared_ptr<platform::services::PhotoGallery>& viewer, std::function<void()> completed);

} // namespace DetailPhotoGallery

// The viewer's side of a detail screen, kept while the viewer is open: the photos of the screen's
// record as they are now (a photo that arrived meanwhile is read anew) and the screen's answers,
// while the screen is there.
template <class Screen, class Record, QList<std::shared_ptr<ExamplePhoto>> Record::*photos>
class DetailGalleryDelegate : public platform::services::PhotoGalleryDelegate,
                              public platform::services::PhotoGalleryDataSource
{
public:
    DetailGalleryDelegate(Screen* screen, std::shared_ptr<Record> record)
        : m_screen(screen)
        , m_record(std::move(record))
    {
    }

    int numberOfItems() const override { return m_record ? int(((*m_record).*photos).size()) : 0; }
    platform::services::PhotoGalleryItem item(int index) const override
    {
        if (!m_record || index < 0 || index >= ((*m_record).*photos).size() || !((*m_record).*photos).at(index))
            return {};
        return ((*m_record).*photos).at(index)->galleryItem();
    }

    std::optional<QString> photoGalleryTitle(int index, int count) override
    {
        return m_screen ? m_screen->photoGalleryTitle(index, count) : std::nullopt;
    }
    std::optional<double> photoGalleryMaximumZoomScale(int index) override
    {
        return m_screen ? std::optional<double>(m_screen->photoGalleryMaximumZoomScale(index)) : std::nullopt;
    }
    QWidget* photoGalleryCaptionView(int index) override
    {
        return m_screen ? m_screen->photoGalleryCaptionView(index) : nullptr;
    }
    QWidget* photoGalleryLoadingView(int index) override
    {
        return m_screen ? m_screen->photoGalleryLoadingView(index) : nullptr;
    }
    QWidget* photoGalleryReferenceView(int index) override
    {
        return m_screen ? m_screen->photoGalleryReferenceView(index) : nullptr;
    }
    void photoGalleryDidNavigate(int index) override
    {
        if (m_screen)
            m_screen->photoGalleryDidNavigate(index);
    }
    // A screen that acts on the viewer's action button answers for it; any other leaves it to the viewer.
    bool photoGalleryHandleActionButton(int index) override
    {
        if constexpr (requires(Screen* screen, int i) { screen->photoGalleryHandleActionButton(i); })
            return m_screen && m_screen->photoGalleryHandleActionButton(index);
        return false;
    }
    void photoGalleryActionCompleted(const std::optional<QString>& activityType) override
    {
        if constexpr (requires(Screen* screen, std::optional<QString> type) { screen->photoGalleryActionCompleted(type); }) {
            if (m_screen)
                m_screen->photoGalleryActionCompleted(activityType);
        }
    }
    void photoGalleryWillDismiss() override
    {
        if (m_screen)
            m_screen->photoGalleryWillDismiss();
    }
    void photoGalleryDidDismiss() override
    {
        if (m_screen)
            m_screen->photoGalleryDidDismiss();
    }

private:
    QPointer<Screen> m_screen;
    std::shared_ptr<Record> m_record;
};
