#pragma once

#include <QUrl>

#include <QString>

// The keys and identifiers of the outside services. They are deployment settings, never part
// of the code: each comes from an environment variable, or else from the standard preferences
// under "BuildSettings.<name>", and is empty when neither holds one.
namespace BuildSettings {

QString mapApiKey(); // VELTMOOR_MAP_API_KEY
QString messagingApiKey(); // VELTMOOR_MESSAGING_API_KEY
QString messagingAppId(); // VELTMOOR_MESSAGING_APP_ID
QString analyticsAppId(); // VELTMOOR_ANALYTICS_APP_ID
QString signInClientId(); // VELTMOOR_SIGNIN_CLIENT_ID

// The value of one setting by its preference name ("mapApiKey", ...) and variable.
QString value(const QString& name, const char* environmentVariable);

// A setting kept under a preference key of its own ("MapTileURL"): the environment variable when
// it holds one, else the standard preferences; empty when neither does.
QString setting(const QString& preferenceKey, const char* environmentVariable);

// The market web site ("MarketSiteURL", or VELTMOOR_MARKET_SITE_URL): the pages shown in the app and
// the address the invitations give. Without a usable setting, the service's own host stands in.
QUrl marketSiteURL();
// The site as people type it: its host, with the port when it is not the scheme's own.
QString marketSiteHost();

} // namespace BuildSettings
