#include "Veltmoor/Search/ISODateFormatter.h"

#include "Veltmoor/Constants/ConstantsValues.h"

ISODateFormatter::ISODateFormatter()
{
    setup();
}

void ISODateFormatter::setup()
{
    setDateFormat(Constants::API::ISO::DateFormat);
}
