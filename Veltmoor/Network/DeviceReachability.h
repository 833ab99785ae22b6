#pragma once

// Whether the device can reach the network right now, for code that is not a screen. An unknown
// status counts as offline.
namespace DeviceReachability {

bool isOnline();

} // namespace DeviceReachability
