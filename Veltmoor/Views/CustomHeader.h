#pragma once

#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/VectorAnimationView.h"

#include <memory>

// The pull-to-refresh header of the lists: while the user pulls, a teal arrow points down, and up
// once the pull has gone far enough; while the refresh runs, the arrow gives way to the looping
// "dots-loader" animation.
class CustomHeader : public platform::RefreshControl
{
    Q_OBJECT

public:
    static constexpr double defaultHeight = 100;

    explicit CustomHeader(double height = defaultHeight, Action action = {}, QWidget* parent = nullptr);

    platform::VectorAnimationView* animationView() const { return m_animationView; }
    std::shared_ptr<platform::ShapeLayer> arrowLayer() const { return m_arrowLayer; }
    // The arrow's direction: true once it points up.
    bool arrowPointsUp() const;

    // Places the animation (a square as high as the header) and the arrow on the header's centre.
    void setupRefreshItems();

    // The control's hooks: true while a refresh runs; the pull's progress (1 = far enough).
    void refreshingDidChange(bool refreshing);
    void pullProgressDidChange(qreal progress);

protected:
    void layoutSubviews() override;
    void progressDidChange(qreal progress) override { pullProgressDidChange(progress); }
    void stateDidChange(State state) override;
    // The arrow and the animation are the whole look.
    void draw(QPainter&, const QRectF&) override { }

private:
    platform::VectorAnimationView* m_animationView;
    std::shared_ptr<platform::ShapeLayer> m_arrowLayer;
    bool m_refreshing = false;
    bool m_stateKnown = false;
};
