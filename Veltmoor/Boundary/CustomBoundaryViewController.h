#pragma once

#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Search/Polygon.h"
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

// The boundary drawing screen, so far its hand-over: its delegate and the state it starts in.
class CustomBoundaryViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit CustomBoundaryViewController(QObject* parent = nullptr);

    CustomBoundaryViewControllerDelegate* delegate = nullptr;
    void setInitialDrawingState(DrawingState state) { m_drawingState = state; }
    DrawingState drawingState() const { return m_drawingState; }

private:
    DrawingState m_drawingState = DrawingState::none;
};
