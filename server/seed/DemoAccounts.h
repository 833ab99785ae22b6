#pragma once

namespace standin {

// The demo accounts `--seed` creates: an agent and a client.
inline constexpr const char* kDemoAgentEmail = "agent@veltmoor.example";
inline constexpr const char* kDemoClientEmail = "client@veltmoor.example";

} // namespace standin
