/*
 * Resolves face names to fonts through one registry shared by the whole process and guarded by a
 * mutex. The factories call faceOrSystem(), which asks named() and through it registeredFace(),
 * and turns to systemFont() when the name is unknown. Lookups and registerFace() first run
 * ensureBundledFaces(), which maps the built-in names to weights of the Inter family. The mutex is
 * not recursive, so a function here must not hold it while calling another that locks it.
 */
#include "VeltmoorUtils/Extension/UIFont.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <array>

// These values are the registry's keys and must match exactly; some have a hyphen ("Glober-Bold")
// and others do not ("GloberRegular").
const QString UIFont::GloberKernedRegular = QStringLiteral("GloberKernedRegular");
const QString UIFont::GloberKernedLight = QStringLiteral("GloberKernedLight");
const QString UIFont::GloberKernedBook = QStringLiteral("GloberKernedBook");
const QString UIFont::GloberKernedBold = QStringLiteral("GloberKernedBold");
const QString UIFont::GloberKernedBlack = QStringLiteral("GloberKernedBlack");
const QString UIFont::GloberKernedxBold = QStringLiteral("GloberKernedxBold");
const QString UIFont::GloberKernedSemiBold = QStringLiteral("GloberKernedSemiBold");
const QString UIFont::GloberRegular = QStringLiteral("GloberRegular");
const QString UIFont::GloberSemiBold = QStringLiteral("GloberSemiBold");
const QString UIFont::GloberBold = QStringLiteral("Glober-Bold");
const QString UIFont::GloberAdjustedLight = QStringLiteral("GloberAdjusted-Light");
const QString UIFont::GloberAdjustedRegular = QStringLiteral("GloberAdjusted-Regular");
const QString UIFont::GloberAdjustedSemiBold = QStringLiteral("GloberAdjusted-SemiBold");
const QString UIFont::GloberAdjustedBold = QStringLiteral("GloberAdjusted-Bold");
const QString UIFont::GloberAdjustedBook = QStringLiteral("GloberAdjusted-Book");
const QString UIFont::GloberBook = QStringLiteral("GloberBook");
const QString UIFont::HelveticaBold = QStringLiteral("Helvetica-Bold");

namespace {

// The product's own faces are not available here; the Inter family stands in for them, each
// face by the Inter weight closest to it, and for the platform's Helvetica, which this system lacks.
const QString standInFamily = QStringLiteral("Inter");
const QString standInFolder = QStringLiteral("/usr/share/fonts/opentype/inter");

struct Face
{
    const QString* name;
    QFont::Weight weight;
};

// One entry for each name constant above. The size is written out, so a new face needs both an
// entry and a higher count; a slot left unfilled would hold a null name, which
// registerBundledFaces() dereferences.
const std::array<Face, 17> faces { {
    { &UIFont::GloberKernedRegular, QFont::Normal },
    { &UIFont::GloberKernedLight, QFont::Light },
    { &UIFont::GloberKernedBook, QFont::Normal },
    { &UIFont::GloberKernedBold, QFont::Bold },
    { &UIFont::GloberKernedBlack, QFont::Black },
    { &UIFont::GloberKernedxBold, QFont::ExtraBold },
    { &UIFont::GloberKernedSemiBold, QFont::DemiBold },
    { &UIFont::GloberRegular, QFont::Normal },
    { &UIFont::GloberSemiBold, QFont::DemiBold },
    { &UIFont::GloberBold, QFont::Bold },
    { &UIFont::GloberAdjustedLight, QFont::Light },
    { &UIFont::GloberAdjustedRegular, QFont::Normal },
    { &UIFont::GloberAdjustedSemiBold, QFont::DemiBold },
    { &UIFont::GloberAdjustedBold, QFont::Bold },
    { &UIFont::GloberAdjustedBook, QFont::Normal },
    { &UIFont::GloberBook, QFont::Normal },
    { &UIFont::HelveticaBold, QFont::Bold },
} };

struct Registry
{
    QMutex mutex;
    // True once the automatic registration is settled, whether or not the family was found;
    // unregisterAllFaces() sets it too. Guarded by the mutex, like the faces.
    bool bundledTried = false;
    QHash<QString, std::pair<QString, QFont::Weight>> faces;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// The font database needs a GUI application; without one nothing is registered and the
// factories fall back to the system font.
bool fontDatabaseAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool loadStandInFamily()
{
    // This test must stay ahead of the static below, whose result is fixed the first time it is
    // evaluated. Otherwise a call made before the GUI application exists would store a failure for
    // the rest of the run.
    if (!fontDatabaseAvailable())
        return false;
    static const bool loaded = [] {
        const QDir folder(standInFolder);
        const QStringList files = folder.entryList({ QStringLiteral("Inter-*.otf") }, QDir::Files);
        for (const QString& file : files) {
            if (!file.contains(QLatin1String("Italic")))
                QFontDatabase::addApplicationFont(folder.filePath(file));
        }
        // Asks the database rather than counting loaded files, so an Inter family already
        // installed on the system is enough even when the folder is missing or empty.
        return QFontDatabase::families().contains(standInFamily);
    }();
    return loaded;
}

void ensureBundledFaces()
{
    Registry& r = registry();
    {
        // The inner block releases the lock before registerBundledFaces() takes the same mutex;
        // still holding it there would deadlock.
        QMutexLocker lock(&r.mutex);
        if (r.bundledTried)
            return;
    }
    UIFont::registerBundledFaces();
}

QFont makeFont(const QString& family, QFont::Weight weight, double size)
{
    QFont font(family);
    // Pixel sizes are whole numbers and must be above zero, so 13.5 becomes 14 and 0.2 becomes 1.
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The fallback weight counts only when the name is not registered; a registered face brings its
// own weight.
QFont faceOrSystem(const QString& faceName, double size, QFont::Weight fallbackWeight)
{
    if (const auto font = UIFont::named(faceName, size))
        return *font;
    return UIFont::systemFont(size, fallbackWeight);
}

} // namespace

bool UIFont::registerBundledFaces()
{
    const bool available = loadStandInFamily();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Without a GUI application the fonts cannot load yet; try again on a later lookup.
    if (fontDatabaseAvailable())
        r.bundledTried = true;
    // By now bundledTried is set if a GUI application exists, so a missing family is not looked
    // for again on every lookup.
    if (!available)
        return false;
    // insert() replaces existing entries, so calling this directly also undoes any registerFace()
    // made for a built-in name; faces under other names stay.
    for (const Face& face : faces)
        r.faces.insert(*face.name, { standInFamily, face.weight });
    return true;
}

void UIFont::registerFace(const QString& faceName, const QString& family, QFont::Weight weight)
{
    // The automatic registration goes first so that, with a GUI application running, it cannot
    // come later and replace the entry made here.
    ensureBundledFaces();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.faces.insert(faceName, { family, weight });
}

void UIFont::unregisterAllFaces()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // Marks the automatic registration as settled; without this the next lookup would bring the
    // bundled faces straight back.
    r.bundledTried = true;
    r.faces.clear();
}

std::optional<std::pair<QString, QFont::Weight>> UIFont::registeredFace(const QString& faceName)
{
    ensureBundledFaces();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto found = r.faces.constFind(faceName);
    if (found == r.faces.constEnd())
        return std::nullopt;
    // The pair is copied into the result while the lock is still held, because an insert by
    // another thread may move or change the entry.
    return *found;
}

std::optional<QFont> UIFont::named(const QString& faceName, double size)
{
    const auto face = registeredFace(faceName);
    if (!face)
        return std::nullopt;
    return makeFont(face->first, face->second, size);
}

QFont UIFont::systemFont(double size, QFont::Weight weight)
{
    // Only the family name is taken from the system font; size and weight come from the arguments.
    // Without a GUI application the database is left alone and a default QFont supplies the
    // family.
    const QString family
        = fontDatabaseAvailable() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : QFont().family();
    return makeFont(family, weight, size);
}

QFont UIFont::lightFont(double size)
{
    // The registered face is light, but the fallback is the system font in normal weight, unlike
    // lightGloberAdjustedFont(), which stays light in both cases.
    return faceOrSystem(GloberKernedLight, size, QFont::Normal);
}

QFont UIFont::regularFont(double size)
{
    return faceOrSystem(GloberKernedRegular, size, QFont::Normal);
}

QFont UIFont::semiBoldFont(double size)
{
    return faceOrSystem(GloberKernedSemiBold, size, QFont::DemiBold);
}

QFont UIFont::boldFont(double size)
{
    return faceOrSystem(GloberKernedBold, size, QFont::Bold);
}

QFont UIFont::boldGloberFont(double size)
{
    return faceOrSystem(GloberBold, size, QFont::Bold);
}

QFont UIFont::semiBoldGloberFont(double size)
{
    return faceOrSystem(GloberSemiBold, size, QFont::DemiBold);
}

QFont UIFont::regularGloberFont(double size)
{
    return faceOrSystem(GloberRegular, size, QFont::Normal);
}

QFont UIFont::boldGloberAdjustedFont(double size)
{
    return faceOrSystem(GloberAdjustedBold, size, QFont::Bold);
}

QFont UIFont::semiBoldGloberAdjustedFont(double size)
{
    return faceOrSystem(GloberAdjustedSemiBold, size, QFont::DemiBold);
}

QFont UIFont::regularGloberAdjustedFont(double size)
{
    return faceOrSystem(GloberAdjustedRegular, size, QFont::Normal);
}

QFont UIFont::lightGloberAdjustedFont(double size)
{
    return faceOrSystem(GloberAdjustedLight, size, QFont::Light);
}

QFont UIFont::bookGloberAdjustedFont(double size)
{
    return faceOrSystem(GloberAdjustedBook, size, QFont::Bold);
}
