/*
 * Converts tours to their texts and back. Both directions rest on one table indexed by the enum's
 * integer value: rawValue() reads it directly, while fromRawValue() walks allCases() and compares
 * each story's text.
 */
#include "Veltmoor/App/OnboardingStory.h"

namespace {

const QString& name(OnboardingStory::Value value)
{
    // The order must match the enum, since the value is the index: SearchFormFirstTimeVisitedStory
    // is 4 and picks the fifth text. at() requires an index within the list.
    static const QStringList names = {
        QStringLiteral("NoStory"),
        QStringLiteral("InitialStory"),
        QStringLiteral("InitialStoryManuallyStarted"),
        QStringLiteral("ComparisonIntroduction"),
        QStringLiteral("SearchFormFirstTimeVisitedStory"),
        QStringLiteral("ChartsViewFirstChartCreatedStory"),
        QStringLiteral("SearchFormSingleAmenityButtonTappedStory"),
        QStringLiteral("CompareViewSingleFirstTimeLoadedStory"),
        QStringLiteral("PropertyDetailViewSingleFirstTimeLoadedStory"),
    };
    return names.at(int(value));
}

} // namespace

QString OnboardingStory::rawValue() const
{
    return name(m_value);
}

std::optional<OnboardingStory> OnboardingStory::fromRawValue(const QString& rawValue)
{
    for (const OnboardingStory& story : allCases()) {
        if (story.rawValue() == rawValue)
            return story;
    }
    return std::nullopt;
}

const QList<OnboardingStory>& OnboardingStory::allCases()
{
    // fromRawValue() can only find stories listed here, so a new enum value needs an entry here as
    // well as a text.
    static const QList<OnboardingStory> cases = {NoStory, InitialStory, InitialStoryManuallyStarted,
        ComparisonIntroduction, SearchFormFirstTimeVisitedStory, ChartsViewFirstChartCreatedStory,
        SearchFormSingleAmenityButtonTappedStory, CompareViewSingleFirstTimeLoadedStory,
        PropertyDetailViewSingleFirstTimeLoadedStory};
    return cases;
}
