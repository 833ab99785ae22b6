#pragma once

namespace platform {
class ViewController;
class Window;
} // namespace platform

// Takes a screen (a whole stack, as the account panel's lists go) away at once behind a fade of the
// window, the way it came; without a window it simply goes.
void dismissWithFade(platform::ViewController* screen, platform::Window* window);
