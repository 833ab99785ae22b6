#pragma once

#include <QList>
#include <QString>

#include <optional>

// A tour. Its raw value is also the key of its "shown" flag in the preference store.
class OnboardingStory
{
public:
    enum Value : int {
        NoStory,
        InitialStory,
        InitialStoryManuallyStarted,
        ComparisonIntroduction,
        SearchFormFirstTimeVisitedStory,
        ChartsViewFirstChartCreatedStory,
        SearchFormSingleAmenityButtonTappedStory,
        CompareViewSingleFirstTimeLoadedStory,
        PropertyDetailViewSingleFirstTimeLoadedStory,
    };

    constexpr OnboardingStory(Value value = NoStory) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    // None for any text but the nine names.
    static std::optional<OnboardingStory> fromRawValue(const QString& rawValue);
    static const QList<OnboardingStory>& allCases();

private:
    Value m_value;
};

inline size_t qHash(OnboardingStory story, size_t seed = 0)
{
    return ::qHash(int(OnboardingStory::Value(story)), seed);
}
