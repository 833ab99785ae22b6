#include "VeltmoorUI/VeltmoorUI.h"

const char* VeltmoorUI::frameworkVersion()
{
    return "1.0.0";
}
