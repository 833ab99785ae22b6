#include "Veltmoor/People/VeltmoorUserListViewController.h"

// Ready for a tour, but none runs here.
int VeltmoorUserListViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 0;
}
