#include "Veltmoor/App/MapPaneContainerViewController.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"

MapPaneContainerViewController::MapPaneContainerViewController(QObject* parent)
    : iPadNavigationController(parent)
    , m_map(Storyboard::Instantiate::PropertiesMapVC())
{
    // The pane keeps its map for its whole life, shown or not.
    if (m_map)
        m_map->setParent(this);
}

MapPaneContainerViewController::~MapPaneContainerViewController() = default;

PropertiesMapViewController* MapPaneContainerViewController::propertiesMapViewController() const
{
    return m_map;
}

void MapPaneContainerViewController::viewDidLoad()
{
    iPadNavigationController::viewDidLoad();
    if (!m_map)
        return;
    setViewControllerStack({ m_map.data() });
    setCurrentViewController(m_map);
}
