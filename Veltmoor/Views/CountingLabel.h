#pragma once

#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>

// A label that counts a number from one value to another over a given time, rewriting its text about
// a hundred times a second on the animation clock. The count follows the clock, not the number of
// ticks, and stops on the end value.
class CountingLabel : public platform::Label
{
    Q_OBJECT

public:
    enum class AnimationType { linear, easeIn, easeOut, easeInOut };
    enum class CountingType { int_, float_, custom };

    explicit CountingLabel(QWidget* parent = nullptr);
    ~CountingLabel() override;

    static constexpr float kCounterRate = 3.0f;

    float start = 0;
    float end = 0;
    std::optional<double> progress;
    std::optional<double> lastUpdate; // seconds on the animation clock
    std::optional<double> duration;
    std::optional<CountingType> countingType;
    std::optional<AnimationType> animationType;
    // When present, formats every value whatever the counting type.
    std::shared_ptr<platform::NumberFormatter> formatter;
    SimpleDecimalFormatter intFormatter;
    // printf-style, used by `custom` when it holds exactly one floating-point conversion.
    std::optional<QString> format;

    bool isCounting() const { return m_timer != 0; }

    void countFrom(float from, float to, double withDuration, AnimationType andAnimationType,
        CountingType andCountingType, std::shared_ptr<platform::NumberFormatter> withFormatter = nullptr);
    // The value for the present progress; `start` before any count.
    float currentValue() const;
    void updateText(float value);
    // One tick.
    void updateValue();
    void killTimer();
    float updateCounter(float t) const;

    // Whether `format` takes exactly one double (one %f/%e/%g/%a conversion, %% aside).
    static bool isSingleFloatFormat(const QString& format);

private:
    platform::AnimationClock::Id m_timer = 0;
};
