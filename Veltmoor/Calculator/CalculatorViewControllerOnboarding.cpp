#include "Veltmoor/Calculator/CalculatorViewController.h"

// Ready for a tour, but none runs here.
int CalculatorViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 0;
}
