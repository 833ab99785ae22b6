#pragma once

#include "platform/map/Coordinate.h"
#include "platform/ui/View.h"

#include <optional>

namespace platform::services {

// Which panoramas a move may pick.
enum class PanoramaSource { any, outdoor };

// Street-level imagery stands in here: the view keeps where it was asked to look and shows a
// neutral panel saying that no imagery is available there.
class PanoramaView : public View
{
    Q_OBJECT

public:
    explicit PanoramaView(QWidget* parent = nullptr);

    // Looks for the panorama nearest `coordinate` from `source`; an invalid coordinate is ignored.
    void moveNearCoordinate(const map::Coordinate& coordinate, PanoramaSource source = PanoramaSource::any);

    std::optional<map::Coordinate> requestedCoordinate() const { return m_coordinate; }
    PanoramaSource requestedSource() const { return m_source; }
    // The words on the panel (empty until a coordinate was asked for).
    QString message() const;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    std::optional<map::Coordinate> m_coordinate;
    PanoramaSource m_source = PanoramaSource::any;
};

} // namespace platform::services
