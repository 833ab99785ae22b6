#pragma once

#include <QString>

// The names through which the parts of the app meet at run time: broadcast notification names
// (posted on platform::NotificationCenter::defaultCenter()), user-info keys and the keys of the
// standard preference store. Several member names differ from their values on purpose: the
// values are what observers, older installs and stored preferences already use.
namespace Constants {

namespace NotificationKey {
inline const QString DidAddConversation = QStringLiteral("DidAddConversation");
inline const QString DidRemoveSelectedConversation = QStringLiteral("DidRemoveConversation");
inline const QString DidFailToRemoveConversation = QStringLiteral("DidFailToRemoveConversation");
// A load of the discussions failed: what the store holds, if anything, is as an earlier load left it.
// User info "ErrorDomain", "ErrorCode", "ErrorInfo".
inline const QString DidFailToLoadConversations = QStringLiteral("DidFailToLoadConversations");
// The signed-in user's record was loaded again from the service (another device may have changed it).
inline const QString DidRefreshCurrentUser = QStringLiteral("DidRefreshCurrentUser");
inline const QString DidSetColors = QStringLiteral("DidSetColors");
// User info "user": the signed-in User.
inline const QString AuthenticatedSuccessfully = QStringLiteral("AuthenticatedSuccessfully");
inline const QString AuthenticationFailedWithError = QStringLiteral("FailedAuthenticationWithError");
inline const QString SkippedAuthentication = QStringLiteral("SkippedAuthentication");
inline const QString AuthenticationPasswordReminder = QStringLiteral("AuthenticationPasswordReminder");
inline const QString Logout = QStringLiteral("Logout");
// A visitor asks to sign in: the sign-in screens come up and what the visitor has gathered stays.
inline const QString ShowSignIn = QStringLiteral("ShowSignIn");
inline const QString ToCompareCountChanged = QStringLiteral("ToCompareCountChanged");
inline const QString PropertyFavoritedNotification = QStringLiteral("PropertyFavoritedNotification");
inline const QString PropertyUnFavoritedNotification = QStringLiteral("PropertyUnFavoritedNotification");
inline const QString PropertyComparedNotification = QStringLiteral("PropertyComparedNotification");
inline const QString PropertyUnComparedNotification = QStringLiteral("PropertyUnComparedNotification");
inline const QString BuildingFavoritedNotification = QStringLiteral("BuildingFavoritedNotification");
inline const QString BuildingUnFavoritedNotification = QStringLiteral("BuildingUnFavoritedNotification");
inline const QString prefetchedMapPropertyListUpdated = QStringLiteral("prefetchedMapPropertyListUpdatedNotification");
inline const QString ConnectivityChanged = QStringLiteral("ConnectivityChanged");
inline const QString AppDidBecomeActive = QStringLiteral("AppDidBecomeActive");
inline const QString SearchInterfaceWillOpen = QStringLiteral("SearchInterfaceWillOpen");
inline const QString ProfilePictureLoaded = QStringLiteral("ProfilePictureLoaded");
inline const QString MapAnimationDidComplete = QStringLiteral("MapAnimationDidComplete");
inline const QString UniversalLinkTapped = QStringLiteral("UniversalLinkTapped");

// Posted when a push message brings a new comment; user info MessageID: the conversation's int id.
namespace NewCommentForMessageViaPushNotification {
inline const QString Name = QStringLiteral("NewCommentForMessageViaPushNotification");
inline const QString MessageID = QStringLiteral("MessageID");
} // namespace NewCommentForMessageViaPushNotification

// Posted when a push message reports a deleted conversation; user info MessageID: its int id.
namespace MessageDeletedViaPushNotification {
inline const QString Name = QStringLiteral("MessageDeletedViaPushNotification");
inline const QString MessageID = QStringLiteral("MessageID");
} // namespace MessageDeletedViaPushNotification

inline const QString DismissDropdownMenus = QStringLiteral("DismissDropdownMenus");
inline const QString ResetPropertiesSelectionForLoadedSearchModel
    = QStringLiteral("ResetPropertiesSelectionForLoadedSearchModel");
// Object: the posting screen; user info "tag", "addTag" (bool) and "listingIDs" (list of texts).
inline const QString AddedOrRemovedTags = QStringLiteral("AddedOrRemovedTags");
} // namespace NotificationKey

namespace UserInfoKey {
inline const QString Error = QStringLiteral("Error");
} // namespace UserInfoKey

// Keys of platform::PreferenceStore::standard().
namespace UserDefaultsKey {
// Bool; the "2" makes installs that stored the first version of the flag sign out once more.
inline const QString HasBeenLoggedOut = QStringLiteral("HasBeenLoggedOut2");
inline const QString SavedSearch = QStringLiteral("SavedSearch");
// Doubles read by listing-detail requests (query items "k", "tax_rate", "deduction" when > 0).
inline const QString KKey = QStringLiteral("k");
inline const QString TaxRate = QStringLiteral("taxRate");
inline const QString Deduction = QStringLiteral("deduction");
inline const QString tourSeen = QStringLiteral("tourSeen");
// Text: the install's search token, a random UUID made on first need.
inline const QString tokenKey = QStringLiteral("alternateToken");
} // namespace UserDefaultsKey

// Keys of platform::PreferenceStore::standard() for push registration.
namespace PushNotifications {
// Text: the device token in lower-case hexadecimal, two digits a byte.
inline const QString DeviceToken = QStringLiteral("DeviceToken");
inline const QString DeviceTokenSavedToBackend = QStringLiteral("DeviceTokenSavedToBackend");
inline const QString AlertsEnabled = QStringLiteral("AlertsEnabled");
inline const QString UserPrompted = QStringLiteral("UserPrompted");
} // namespace PushNotifications

} // namespace Constants
