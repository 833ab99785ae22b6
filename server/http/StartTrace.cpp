/*
 * Times the gaps between successive calls on the steady clock; when the variable is unset or
 * empty, a step returns before reading it.
 */
#include "http/StartTrace.h"

#include <cstdio>
#include <cstdlib>

namespace standin {

StartTrace::StartTrace()
    : m_enabled(std::getenv("VELTMOOR_START_TRACE") && *std::getenv("VELTMOOR_START_TRACE"))
    , m_last(std::chrono::steady_clock::now())
{
}

void StartTrace::step(const std::string& step)
{
    if (!m_enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    // Whole microseconds are divided as a double: 1234 of them print as 1.2 ms.
    const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(now - m_last).count() / 1000.0;
    m_last = now;
    std::fprintf(stderr, "veltmoor-server start: %s %.1f ms\n", step.c_str(), ms);
}

} // namespace standin
