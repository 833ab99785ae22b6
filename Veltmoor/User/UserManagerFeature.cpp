/*
 * Maps features to their texts and back, with one switch as the source for both directions.
 */
#include "Veltmoor/User/UserManagerFeature.h"

QString featureRawValue(UserManagerFeature feature)
{
    switch (feature) {
    case UserManagerFeature::SearchAlerts:
        return QStringLiteral("search_alert_feature");
    case UserManagerFeature::EntityDetailCharts:
        return QStringLiteral("detail_modal_charts");
    }
    return {};
}

std::optional<UserManagerFeature> featureFromRawValue(const QString& text)
{
    // The list is written out by hand, so a feature left out of it is never found here.
    for (auto feature : { UserManagerFeature::SearchAlerts, UserManagerFeature::EntityDetailCharts }) {
        if (text == featureRawValue(feature))
            return feature;
    }
    return std::nullopt;
}
