#pragma once

#include "Veltmoor/App/iPadNavigationController.h"

#include <QPointer>

class PropertiesMapViewController;

// The tablet shell's map pane. Its one results map, made with the pane, is the map of the whole
// tablet layout and the root of the pane's stack; the shell presents it.
class MapPaneContainerViewController : public iPadNavigationController
{
    Q_OBJECT
public:
    explicit MapPaneContainerViewController(QObject* parent = nullptr);
    ~MapPaneContainerViewController() override;

    // None when the map screen could not be made: the shell then skips its map steps.
    PropertiesMapViewController* propertiesMapViewController() const;

protected:
    // The map becomes the stack's root and the current screen; nothing is shown yet.
    void viewDidLoad() override;

private:
    QPointer<PropertiesMapViewController> m_map;
};
