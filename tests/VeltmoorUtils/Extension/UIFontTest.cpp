/*
 * Checks how UIFont turns face names and sizes into fonts, both while the bundled faces are
 * registered and after they are removed. The face registry is shared by the whole process, so a
 * test that empties or changes it affects the ones after it unless the fixture's TearDown restores
 * it. One table of factories drives two tests: with faces registered, a factory must give its
 * face's family and weight; without them, it must give the system family and its own fallback
 * weight. Sizes are compared in pixels.
 */
#include "VeltmoorUtils/Extension/UIFont.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>

#include <functional>

namespace {

// One row per factory function, so the registered and the fallback test walk the same list and a
// new factory needs one entry here.
struct Factory
{
    const char* name;
    std::function<QFont(double)> make;
    // The name under which the factory's font is looked up in the registry.
    QString face;
    // The weight expected when the face is not registered. It can differ from the registered
    // weight: the adjusted book face is bundled as Normal but its factory falls back to Bold.
    QFont::Weight fallbackWeight;
};

QList<Factory> factories()
{
    return {
        { "lightFont", &UIFont::lightFont, UIFont::GloberKernedLight, QFont::Normal },
        { "regularFont", &UIFont::regularFont, UIFont::GloberKernedRegular, QFont::Normal },
        { "semiBoldFont", &UIFont::semiBoldFont, UIFont::GloberKernedSemiBold, QFont::DemiBold },
        { "boldFont", &UIFont::boldFont, UIFont::GloberKernedBold, QFont::Bold },
        { "boldGloberFont", &UIFont::boldGloberFont, UIFont::GloberBold, QFont::Bold },
        { "semiBoldGloberFont", &UIFont::semiBoldGloberFont, UIFont::GloberSemiBold, QFont::DemiBold },
        { "regularGloberFont", &UIFont::regularGloberFont, UIFont::GloberRegular, QFont::Normal },
        { "boldGloberAdjustedFont", &UIFont::boldGloberAdjustedFont, UIFont::GloberAdjustedBold, QFont::Bold },
        { "semiBoldGloberAdjustedFont", &UIFont::semiBoldGloberAdjustedFont, UIFont::GloberAdjustedSemiBold,
            QFont::DemiBold },
        { "regularGloberAdjustedFont", &UIFont::regularGloberAdjustedFont, UIFont::GloberAdjustedRegular,
            QFont::Normal },
        { "lightGloberAdjustedFont", &UIFont::lightGloberAdjustedFont, UIFont::GloberAdjustedLight, QFont::Light },
        { "bookGloberAdjustedFont", &UIFont::bookGloberAdjustedFont, UIFont::GloberAdjustedBook, QFont::Bold },
    };
}

class UIFontTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The order matters: clearing after registering would leave no faces for the next test.
        // Clearing first also drops entries a test put in, such as DejaVu Sans under GloberBold.
        UIFont::unregisterAllFaces();
        UIFont::registerBundledFaces();
    }
};

TEST_F(UIFontTest, FaceNames)
{
    // The spelling is not uniform, so it is pinned as text: GloberBold has a hyphen in its value,
    // while GloberRegular and GloberSemiBold have none.
    const QList<std::pair<QString, const char*>> names {
        { UIFont::GloberKernedRegular, "GloberKernedRegular" },
        { UIFont::GloberKernedLight, "GloberKernedLight" },
        { UIFont::GloberKernedBook, "GloberKernedBook" },
        { UIFont::GloberKernedBold, "GloberKernedBold" },
        { UIFont::GloberKernedBlack, "GloberKernedBlack" },
        { UIFont::GloberKernedxBold, "GloberKernedxBold" },
        { UIFont::GloberKernedSemiBold, "GloberKernedSemiBold" },
        { UIFont::GloberRegular, "GloberRegular" },
        { UIFont::GloberSemiBold, "GloberSemiBold" },
        { UIFont::GloberBold, "Glober-Bold" },
        { UIFont::GloberAdjustedLight, "GloberAdjusted-Light" },
        { UIFont::GloberAdjustedRegular, "GloberAdjusted-Regular" },
        { UIFont::GloberAdjustedSemiBold, "GloberAdjusted-SemiBold" },
        { UIFont::GloberAdjustedBold, "GloberAdjusted-Bold" },
        { UIFont::GloberAdjustedBook, "GloberAdjusted-Book" },
    };
    for (const auto& [constant, text] : names)
        EXPECT_EQ(constant, QString::fromLatin1(text));
    EXPECT_EQ(UIFont::navigationBarDefaultFontSize, 14.0);
}

TEST_F(UIFontTest, EveryFaceNameResolvesToTheBundledFamily)
{
    // The checks below need the family to be present, so the test stops here if registration
    // fails.
    ASSERT_TRUE(UIFont::registerBundledFaces()) << "the Inter family is installed by the setup script";
    const QList<std::pair<QString, QFont::Weight>> faces {
        { UIFont::GloberKernedRegular, QFont::Normal },
        { UIFont::GloberKernedLight, QFont::Light },
        { UIFont::GloberKernedBook, QFont::Normal },
        { UIFont::GloberKernedBold, QFont::Bold },
        { UIFont::GloberKernedBlack, QFont::Black },
        { UIFont::GloberKernedxBold, QFont::ExtraBold },
        { UIFont::GloberKernedSemiBold, QFont::DemiBold },
        { UIFont::GloberRegular, QFont::Normal },
        { UIFont::GloberSemiBold, QFont::DemiBold },
        { UIFont::GloberBold, QFont::Bold },
        { UIFont::GloberAdjustedLight, QFont::Light },
        { UIFont::GloberAdjustedRegular, QFont::Normal },
        { UIFont::GloberAdjustedSemiBold, QFont::DemiBold },
        { UIFont::GloberAdjustedBold, QFont::Bold },
        { UIFont::GloberAdjustedBook, QFont::Normal },
    };
    for (const auto& [face, weight] : faces) {
        SCOPED_TRACE(face.toStdString());
        const auto font = UIFont::named(face, 12);
        // Stops the whole test at the first face that does not resolve, because the lines below
        // dereference the optional. The trace names the face.
        ASSERT_TRUE(font.has_value());
        // QFont::family gives the family that was asked for, not the one found, which is why
        // QFontInfo is consulted as well.
        EXPECT_EQ(font->family(), QStringLiteral("Inter"));
        EXPECT_EQ(font->weight(), weight);
        EXPECT_EQ(font->pixelSize(), 12);
        // The font database really has it: what is drawn is Inter.
        EXPECT_EQ(QFontInfo(*font).family(), QStringLiteral("Inter"));
    }
    // An unknown name gives no font instead of a near match, and the second case shows that the
    // look-up is case-sensitive.
    EXPECT_FALSE(UIFont::named(QStringLiteral("GloberKernedHeavy"), 12).has_value());
    EXPECT_FALSE(UIFont::named(QStringLiteral("globerkernedregular"), 12).has_value());
}

TEST_F(UIFontTest, FactoriesUseTheirFaces)
{
    const auto semiBold = UIFont::semiBoldFont(12);
    EXPECT_EQ(semiBold.family(), QStringLiteral("Inter"));
    EXPECT_EQ(semiBold.weight(), QFont::DemiBold);
    EXPECT_EQ(semiBold.pixelSize(), 12);
    for (const Factory& f : factories()) {
        SCOPED_TRACE(f.name);
        const QFont font = f.make(10);
        // The expected family and weight come from the registry, not from a second table, so this
        // compares the factory with whatever is registered for its face.
        const auto face = UIFont::registeredFace(f.face);
        ASSERT_TRUE(face.has_value());
        EXPECT_EQ(font.family(), face->first);
        EXPECT_EQ(font.weight(), face->second);
        EXPECT_EQ(font.pixelSize(), 10);
    }
}

TEST_F(UIFontTest, MissingFacesFallBackToTheSystemFont)
{
    // With the registry empty, named gives nothing while the factories must still return a usable
    // font.
    UIFont::unregisterAllFaces();
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const Factory& f : factories()) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(UIFont::named(f.face, 10).has_value());
        const QFont font = f.make(14);
        EXPECT_EQ(font.family(), system);
        // For lightFont this is Normal, although its bundled face is Light, so the check tells the
        // fallback path from the registered one.
        EXPECT_EQ(font.weight(), f.fallbackWeight);
        EXPECT_EQ(font.pixelSize(), 14);
    }
    // The light factory falls back to regular, and the book one to bold.
    EXPECT_EQ(UIFont::lightFont(10).weight(), QFont::Normal);
    EXPECT_EQ(UIFont::bookGloberAdjustedFont(14).weight(), QFont::Bold);
}

TEST_F(UIFontTest, RegisteredFacesReplaceTheStandIn)
{
    UIFont::unregisterAllFaces();
    // Black differs from the Bold that boldGloberFont falls back to, so the weight check below
    // shows that the registered entry was used and not the fallback.
    UIFont::registerFace(UIFont::GloberBold, QStringLiteral("DejaVu Sans"), QFont::Black);
    const QFont font = UIFont::boldGloberFont(10);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.weight(), QFont::Black);
    // Other faces stay unregistered.
    EXPECT_FALSE(UIFont::named(UIFont::GloberRegular, 10).has_value());
}

TEST_F(UIFontTest, OddSizesNeverFail)
{
    // QFont does not accept a pixel size of zero or less, and 0.4 cut to a whole number would be
    // 0. Such sizes must come out as at least 1; for 1e9 no upper limit is checked.
    for (double size : { 0.0, -3.0, 0.4, 1e9 }) {
        const QFont font = UIFont::regularFont(size);
        EXPECT_GE(font.pixelSize(), 1) << size;
    }
}

} // namespace
