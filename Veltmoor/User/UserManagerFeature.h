#pragma once

#include <QSet>
#include <QString>

#include <optional>

// A feature the server switches on for a user ("user_flag_set"). Reached as UserManager::Feature;
// declared apart so that the user record can hold a set of them without the manager.
enum class UserManagerFeature {
    SearchAlerts,
    EntityDetailCharts,
};

// "search_alert_feature", "detail_modal_charts".
QString featureRawValue(UserManagerFeature feature);
// The feature whose raw value is exactly `text`, or nothing.
std::optional<UserManagerFeature> featureFromRawValue(const QString& text);

using UserManagerFeatureSet = QSet<UserManagerFeature>;
