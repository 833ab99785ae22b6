#pragma once

// The app's constants in one include: names and keys, paths, colours and fonts, numbers and
// tables, identifiers and the alert factories.
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsPath.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
