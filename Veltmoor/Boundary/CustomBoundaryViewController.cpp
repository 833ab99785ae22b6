#include "Veltmoor/Boundary/CustomBoundaryViewController.h"

CustomBoundaryViewController::CustomBoundaryViewController(QObject* parent)
    : platform::ViewController(parent)
{
}
