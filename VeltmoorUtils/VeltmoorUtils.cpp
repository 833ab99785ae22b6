/*
 * Returns the version as a string literal, which callers must not free.
 */
#include "VeltmoorUtils/VeltmoorUtils.h"

const char* VeltmoorUtils::frameworkVersion()
{
    return "1.0.0";
}
