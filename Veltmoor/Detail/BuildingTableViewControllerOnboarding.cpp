#include "Veltmoor/Detail/BuildingTableViewController.h"

// Ready for a tour, but none runs here.
int BuildingTableViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 0;
}
