#include "Veltmoor/Network/DeviceReachability.h"

#include "platform/net/Reachability.h"

namespace DeviceReachability {

bool isOnline()
{
    const platform::Reachability::Status status = platform::Reachability::shared().status();
    return status == platform::Reachability::Status::Wifi || status == platform::Reachability::Status::Cellular;
}

} // namespace DeviceReachability
