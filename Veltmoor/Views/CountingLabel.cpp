#include "Veltmoor/Views/CountingLabel.h"

#include "platform/core/Decimal.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The C library's printf, whose rounding the format strings are written for.
QString printed(const QString& format, double value)
{
    const QByteArray pattern = format.toUtf8();
    const int size = std::snprintf(nullptr, 0, pattern.constData(), value);
    if (size < 0)
        return QString();
    QByteArray out(size + 1, Qt::Uninitialized);
    std::snprintf(out.data(), out.size(), pattern.constData(), value);
    out.chop(1);
    return QString::fromUtf8(out);
}

double clockSeconds()
{
    return platform::AnimationClock::now() / 1000.0;
}

} // namespace

CountingLabel::CountingLabel(QWidget* parent)
    : platform::Label(parent)
{
}

CountingLabel::~CountingLabel()
{
    killTimer();
}

void CountingLabel::countFrom(float from, float to, double withDuration, AnimationType andAnimationType,
    CountingType andCountingType, std::shared_ptr<platform::NumberFormatter> withFormatter)
{
    start = from;
    end = to;
    duration = withDuration;
    countingType = andCountingType;
    animationType = andAnimationType;
    progress = 0;
    lastUpdate = clockSeconds();
    formatter = std::move(withFormatter);
    killTimer();
    if (withDuration == 0) {
        updateText(to);
        return;
    }
    m_timer = platform::AnimationClock::scheduleRepeating(
        10, [this] { updateValue(); }, this);
}

float CountingLabel::currentValue() const
{
    if (!progress || !duration)
        return start;
    if (*progress >= *duration)
        return end;
    const float t = float(*progress / *duration);
    return start + updateCounter(t) * (end - start);
}

void CountingLabel::updateValue()
{
    // Before the first count there is nothing to move.
    if (!progress || !lastUpdate || !duration)
        return;
    const double now = clockSeconds();
    progress = *progress + (now - *lastUpdate);
    lastUpdate = now;
    // Summed tick by tick, the elapsed time can fall a rounding error short of the duration at the
    // tick that reaches it.
    if (*progress >= *duration - 1e-9) {
        killTimer();
        progress = duration;
    }
    updateText(currentValue());
}

void CountingLabel::killTimer()
{
    if (m_timer)
        platform::AnimationClock::cancel(m_timer);
    m_timer = 0;
}

float CountingLabel::updateCounter(float t) const
{
    const float r = kCounterRate;
    switch (animationType.value_or(AnimationType::linear)) {
    case AnimationType::linear:
        return t;
    case AnimationType::easeIn:
        return std::pow(t, r);
    case AnimationType::easeOut:
        return 1.0f - std::pow(1.0f - t, r);
    case AnimationType::easeInOut: {
        const float sign = (int(r) % 2 == 0) ? -1.0f : 1.0f;
        const float u = 2 * t;
        if (u < 1)
            return 0.5f * std::pow(u, r);
        return (0.5f * sign) * (std::pow(u - 2, r) + 2 * sign);
    }
    }
    return t;
}

bool CountingLabel::isSingleFloatFormat(const QString& format)
{
    // A conversion: flags, width, precision, length, then the type (or the end of the text).
    static const QRegularExpression conversion(
        QStringLiteral("%([-+ #0']*)([0-9*]*)(\\.[0-9*]*)?(hh|h|ll|l|L|q|j|z|t)?(.|$)"),
        QRegularExpression::DotMatchesEverythingOption);
    int floats = 0;
    auto it = conversion.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString type = match.captured(5);
        if (type == QLatin1String("%") && match.capturedLength(0) == 2)
            continue;
        const bool starred = match.captured(2).contains(u'*') || match.captured(3).contains(u'*');
        const QString length = match.captured(4);
        if (starred || type.isEmpty() || !QStringLiteral("fFeEgGaA").contains(type)
            || !(length.isEmpty() || length == QLatin1String("l")))
            return false;
        ++floats;
    }
    return floats == 1;
}

void CountingLabel::updateText(float value)
{
    if (formatter) {
        setText(formatter->string(double(value)).value_or(QString()));
        return;
    }
    switch (countingType.value_or(CountingType::float_)) {
    case CountingType::int_: {
        const double whole = std::trunc(double(value));
        if (std::isnan(whole)) {
            setText(QString());
            return;
        }
        // Beyond the 64-bit range the count shows the nearest end of it.
        qint64 integer;
        if (whole >= 9223372036854775807.0)
            integer = std::numeric_limits<qint64>::max();
        else if (whole <= -9223372036854775808.0)
            integer = std::numeric_limits<qint64>::min();
        else
            integer = qint64(whole);
        setText(intFormatter.string(platform::Decimal(integer)).value_or(QString()));
        return;
    }
    case CountingType::custom:
        if (format && isSingleFloatFormat(*format)) {
            setText(printed(*format, double(value)));
            return;
        }
        [[fallthrough]];
    case CountingType::float_:
        setText(printed(QStringLiteral("%.2f"), double(value)));
        return;
    }
}
