#pragma once

#include <numbers>

// Degrees and radians, computed in double precision (a float result is narrowed at the end).
namespace AngleExtension {

constexpr double degreesToRadians(double value)
{
    return value * std::numbers::pi / 180;
}
constexpr double radiansToDegrees(double value)
{
    return value * 180 / std::numbers::pi;
}
constexpr float degreesToRadians(float value)
{
    return static_cast<float>(degreesToRadians(static_cast<double>(value)));
}
constexpr float radiansToDegrees(float value)
{
    return static_cast<float>(radiansToDegrees(static_cast<double>(value)));
}
constexpr double degreesToRadians(int value)
{
    return degreesToRadians(static_cast<double>(value));
}
constexpr double radiansToDegrees(int value)
{
    return radiansToDegrees(static_cast<double>(value));
}

} // namespace AngleExtension
