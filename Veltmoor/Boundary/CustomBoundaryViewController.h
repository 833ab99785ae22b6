#pragma once

#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Search/Polygon.h"
#include "platform/map/MapView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

class CustomBoundaryViewController;

// The owner of the boundaries being drawn: it gives the starting list and takes back the complete new one.
class CustomBoundaryViewControllerDelegate
{
public:
    virtual ~CustomBoundaryViewControllerDelegate() = default;
    virtual QList<Polygon> boundaries(CustomBoundaryViewController* controller) = 0;
    virtual void customBoundaryViewControllerUpdate(
        CustomBoundaryViewController* controller, const QList<Polygon>& update)
        = 0;
};


// The boundary drawing screen, so far without drawing: it shows the delegate's boundaries on the map and,
// when it is left, hands the same list back.
class CustomBoundaryViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit CustomBoundaryViewController(QObject* parent = nullptr);

    CustomBoundaryViewControllerDelegate* delegate = nullptr;
    void setInitialDrawingState(DrawingState state) { m_drawingState = state; }
    DrawingState drawingState() const { return m_drawingState; }
    // The boundaries on show, as the delegate gave them.
    const QList<Polygon>& boundaries() const { return m_boundaries; }
    platform::map::MapView* mapView() const { return m_mapView; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    DrawingState m_drawingState = DrawingState::none;
    QList<Polygon> m_boundaries;
    QPointer<platform::map::MapView> m_mapView;
    bool m_handedBack = false;
    bool m_fitted = false;
};
