#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace platform {

enum class UserInterfaceIdiom { unspecified, phone, pad };

enum class DeviceOrientation { unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp, faceDown };

// Bit masks of interface orientations, with the values screens answer in
// supportedOrientations(): portrait 2, upside down 4, landscape right 8, landscape left 16.
namespace InterfaceOrientationMask {
inline constexpr int portrait = 1 << 1;
inline constexpr int portraitUpsideDown = 1 << 2;
inline constexpr int landscapeRight = 1 << 3;
inline constexpr int landscapeLeft = 1 << 4;
inline constexpr int landscape = landscapeLeft | landscapeRight; // 24
inline constexpr int all = portrait | portraitUpsideDown | landscape; // 30
inline constexpr int allButUpsideDown = portrait | landscape; // 26
} // namespace InterfaceOrientationMask

// Size classes of screens, by native (orientation-free) size, as layouts pick their metrics.
enum class ScreenClass { smallPhone, phone, largePhone, smallTablet, tablet };

// What one kind of device looks like: the desktop has none of these facts, so they come from
// a profile chosen at launch (`--device phone|tablet`) or set by tests.
struct DeviceProfile
{
    UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
    QSizeF portraitSize { 390, 844 }; // points
    double scale = 3.0;
    bool hasNotch = true;
    QString model = QStringLiteral("Phone");
    QString modelIdentifier; // hardware identifier reported to servers; empty when unknown
    QString systemName = QStringLiteral("Desktop");
    QString systemVersion = QStringLiteral("16.0");
    // The accessibility setting that asks for plain fills in place of translucent blurs.
    bool reduceTransparency = false;

    static DeviceProfile phone();
    static DeviceProfile tablet();
};

// The device the app runs on. Everything is read on the main thread.
class Device
{
public:
    static Device& current();

    // Replaces the profile (orientation goes back to portrait). Launch code calls it once,
    // before the first window; tests call it freely.
    static void configure(const DeviceProfile& profile);
    // Reads `--device phone|tablet` (or `--device=...`); phone when absent or unknown.
    // Answers the idiom chosen.
    static UserInterfaceIdiom configureFromArguments(const QStringList& arguments);

    const DeviceProfile& profile() const { return m_profile; }
    UserInterfaceIdiom idiom() const { return m_profile.idiom; }
    bool isPhone() const { return m_profile.idiom == UserInterfaceIdiom::phone; }
    bool isPad() const { return m_profile.idiom == UserInterfaceIdiom::pad; }

    // Screen bounds in points for the current orientation (width and height swap in landscape).
    QSizeF screenSize() const;
    QRectF screenBounds() const { return QRectF(QPointF(0, 0), screenSize()); }
    double scale() const { return m_profile.scale; }
    // Portrait bounds in pixels and the scale they were made with.
    QSizeF nativeSize() const { return m_profile.portraitSize * m_profile.scale; }
    double nativeScale() const { return m_profile.scale; }
    ScreenClass screenClass() const;
    static ScreenClass screenClass(UserInterfaceIdiom idiom, const QSizeF& nativeSize, double nativeScale);

    bool hasNotch() const { return m_profile.hasNotch; }
    bool isReduceTransparencyEnabled() const { return m_profile.reduceTransparency; }
    // 47 on a notched phone, 20 otherwise; a phone hides its status bar in landscape.
    double statusBarHeight() const;
    // 34 on a notched phone in portrait, 21 in landscape, 0 elsewhere.
    double homeIndicatorHeight() const;
    // Insets of the area that no bar, notch or home indicator covers, for a full-screen view.
    QMarginsF safeAreaInsets() const;
    // Height of the on-screen keyboard this device would show in its current orientation.
    double keyboardHeight() const;

    DeviceOrientation orientation() const { return m_orientation; }
    bool isLandscape() const;
    // Changes the orientation and posts DeviceOrientationDidChangeNotification (only on change).
    void setOrientation(DeviceOrientation orientation);

    QString model() const { return m_profile.model; }
    QString modelIdentifier() const { return m_profile.modelIdentifier; }
    QString systemName() const { return m_profile.systemName; }
    QString systemVersion() const { return m_profile.systemVersion; }
    // The machine field of uname() ("" when it fails).
    static QString machine();

    // A per-install UUID text (upper case), made once and kept in the standard preferences.
    QString identifierForVendor() const;

    static inline const QString orientationDidChangeNotification
        = QStringLiteral("DeviceOrientationDidChangeNotification");
    static inline const QString vendorIdentifierKey = QStringLiteral("platform.identifierForVendor");

private:
    Device();

    DeviceProfile m_profile;
    DeviceOrientation m_orientation = DeviceOrientation::portrait;
};

} // namespace platform
