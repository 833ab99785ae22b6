#pragma once

#include <chrono>
#include <string>

namespace standin {

// The time each step of the server's start takes, printed to stderr as "veltmoor-server start: STEP N ms"
// when VELTMOOR_START_TRACE is set (scripts/run.sh's trace sets it): where a start on a large market goes.
class StartTrace
{
public:
    StartTrace();
    // The time since the last step (or the trace's start), under `step`.
    void step(const std::string& step);

private:
    bool m_enabled = false;
    std::chrono::steady_clock::time_point m_last;
};

} // namespace standin
