#pragma once
// A close guard that asks first: it counts how often the application asked it and keeps the close it was
// handed, for the test to call as a user's DISCARD would.
#include "platform/ui/Application.h"

#include <functional>
#include <utility>

namespace uitest {

struct AskingCloseGuard
{
    int asked = 0;
    std::function<void()> closeLater;

    platform::Application::CloseGuard guard()
    {
        return [this](std::function<void()> close) {
            ++asked;
            closeLater = std::move(close);
            return false;
        };
    }
};

} // namespace uitest
