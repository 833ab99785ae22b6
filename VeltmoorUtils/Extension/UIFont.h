#pragma once

#include <QFont>
#include <QString>

#include <optional>

// The product's type faces, asked for by face name, and the factories every view uses.
//
// The faces are provided by a registry from face name to an installed family and weight
// (the bundled fonts are registered on first use). A factory whose face is not registered
// gives the system font at the same size in the factory's fallback weight; nothing fails
// because a face is missing. Sizes are points, which are pixels of the app's screen.
struct UIFont
{
    UIFont() = delete;

    static const QString GloberKernedRegular;
    static const QString GloberKernedLight;
    static const QString GloberKernedBook;
    static const QString GloberKernedBold;
    static const QString GloberKernedBlack;
    static const QString GloberKernedxBold;
    static const QString GloberKernedSemiBold;
    static const QString GloberRegular;
    static const QString GloberSemiBold;
    static const QString GloberBold;
    static const QString GloberAdjustedLight;
    static const QString GloberAdjustedRegular;
    static const QString GloberAdjustedSemiBold;
    static const QString GloberAdjustedBold;
    static const QString GloberAdjustedBook;
    static const QString GloberBook;
    // Not one of the product's faces: the platform's own bold sans, which a few labels ask for by name.
    static const QString HelveticaBold;

    static constexpr double navigationBarDefaultFontSize = 14.0;

    static QFont lightFont(double size);
    static QFont regularFont(double size);
    static QFont semiBoldFont(double size);
    static QFont boldFont(double size);
    static QFont boldGloberFont(double size);
    static QFont semiBoldGloberFont(double size);
    static QFont regularGloberFont(double size);
    static QFont boldGloberAdjustedFont(double size);
    static QFont semiBoldGloberAdjustedFont(double size);
    static QFont regularGloberAdjustedFont(double size);
    static QFont lightGloberAdjustedFont(double size);
    static QFont bookGloberAdjustedFont(double size);

    // The named face at `size`; empty when no face of that name is registered.
    static std::optional<QFont> named(const QString& faceName, double size);
    // The system font at `size` in `weight`.
    static QFont systemFont(double size, QFont::Weight weight);

    // --- Registry ---
    // Makes `faceName` resolve to `family` in `weight`.
    static void registerFace(const QString& faceName, const QString& family, QFont::Weight weight);
    // Forgets every face (tests use it to see the fallbacks).
    static void unregisterAllFaces();
    // Registers the bundled family under every face name above; true when it is available.
    // Runs by itself before the first lookup; calling it again restores the faces.
    static bool registerBundledFaces();
    // The family and weight a face name resolves to, when registered.
    static std::optional<std::pair<QString, QFont::Weight>> registeredFace(const QString& faceName);
};
