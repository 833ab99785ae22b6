#include "Veltmoor/App/MapPaneContainerViewController.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"

MapPaneContainerViewController::MapPaneContainerViewController(QObject* parent)
    : iPadNavigationController(parent)
    , m_map(Storyboard::Instantiate::PropertiesMapVC())
{
    // The pane keeps its map for its whole life, shown or not, also while another screen is shown
    // in its place.
    if (m_map) {
        m_map->setParent(this);
        m_map->setProperty("platform.heldElsewhere", true);
    }
}

MapPaneContainerViewController::~MapPaneContainerViewController()
{
    delete m_map.data();
}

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
