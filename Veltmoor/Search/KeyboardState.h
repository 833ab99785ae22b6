#pragma once

// Where the on-screen keyboard is going: on screen, or down with its top edge at the bottom of the screen.
enum class KeyboardState : int { up = 0, down = 1 };
