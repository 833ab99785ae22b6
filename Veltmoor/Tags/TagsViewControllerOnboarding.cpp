#include "Veltmoor/Tags/TagsViewController.h"

// Ready for a tour, but none runs here.
int TagsViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 0;
}
