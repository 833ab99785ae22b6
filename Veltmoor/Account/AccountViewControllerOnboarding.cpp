#include "Veltmoor/Account/AccountViewController.h"

// Ready for a tour, but none runs over the panel.
int AccountViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 0;
}
