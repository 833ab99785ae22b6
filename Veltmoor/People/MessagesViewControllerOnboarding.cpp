#include "Veltmoor/People/MessagesViewController.h"

// Ready for a tour, but none runs here.
int MessagesViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 0;
}
