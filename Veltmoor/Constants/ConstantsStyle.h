#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// The app's type faces and named colours. Every font and colour is made on first use and then
// shared; a member documented as the same as another returns that other member's object.
namespace Constants {

namespace Fonts {
// Face names as the font files name them.
inline const QString GloberAdjustedBook = QStringLiteral("GloberAdjusted-Book");
inline const QString GloberKernedRegular = QStringLiteral("GloberKernedRegular");
inline const QString GloberKernedLight = QStringLiteral("GloberKernedLight");
inline const QString GloberKernedBook = QStringLiteral("GloberKernedBook");
inline const QString GloberKernedBold = QStringLiteral("GloberKernedBold");
inline const QString GloberKernedBlack = QStringLiteral("GloberKernedBlack");
inline const QString GloberKernedxBold = QStringLiteral("GloberKernedxBold");
inline const QString GloberKernedSemiBold = QStringLiteral("GloberKernedSemiBold");
inline const QString GloberRegular = QStringLiteral("GloberRegular");
inline const QString GloberSemiBold = QStringLiteral("GloberSemiBold");

// The face at `size`, or the system font of the same size and weight when the face is missing.
QFont regularFont(double size);
QFont semiBoldFont(double size);
QFont boldFont(double size);

const QFont& semiBold12Font();
const QFont& regular12Font();
const QFont& bold12Font();
const QFont& bold10Font();
const QFont& cellTitleFont();
// The same object as regular12Font().
const QFont& cellSubtitleFont();
// These three are the same object as semiBold12Font().
const QFont& buttonTitleFont();
const QFont& selectedButtonFont();
const QFont& deselectedButtonFont();
} // namespace Fonts

namespace Colors {
namespace SearchTableViewController::MultiSelectButton {
const QColor& selectedTextColor();
const QColor& selectedBackgroundColor();
const QColor& deselectedTextColor();
const QColor& deselectedBackgroundColor();
} // namespace SearchTableViewController::MultiSelectButton

namespace Core {
const QColor& Red();
const QColor& LightRed();
const QColor& Gray();
const QColor& LightGray();
} // namespace Core

const QColor& searchTableViewControllerSelectedColor();
const QColor& brightGreen();
const QColor& fadedBrightGreen();
const QColor& amenityNo();
const QColor& amenityIgnore();
const QColor& rangeTrackColor();
const QColor& horizontalLineColor();
const QColor& searchBarBackgroundColor();
const QColor& grayColor();
const QColor& labelGrayColor();
const QColor& whiteColor();
const QColor& gray249();
const QColor& gray96();
const QColor& gray233();
const QColor& gray77();
const QColor& green68();
const QColor& green192();
const QColor& onboardingOverlayBackgoundColor();
const QColor& ModalBackground();
const QColor& SwipeDeleteColor();
const QColor& blackColor();
const QColor& zeusColor();
const QColor& tunaColor();
const QColor& tradewindColor();
const QColor& alabasterColor();
const QColor& subwayACEColor();
const QColor& subwayBDFMColor();
const QColor& subwayGColor();
const QColor& subwayJZColor();
const QColor& subwayLColor();
const QColor& subwayNQRColor();
const QColor& subwaySColor();
const QColor& subway123Color();
const QColor& subway456Color();
const QColor& subway7Color();

// Kept for screens that may return to them; nothing draws with them today.
const QColor& amenityYes();
const QColor& shadowColor();
const QColor& mediumGreyColor();
const QColor& darkerGray();
const QColor& calendarCellBackgroundColor();
const QColor& gray74();
const QColor& backroundLightGrayColor();
const QColor& lightBoxDarkBackgoundColor();
const QColor& hairLineColor();
const QColor& woodsmokeColor();
const QColor& logcabinColor();
const QColor& chateaugreenColor();
const QColor& charadeColor();
const QColor& mineshaftColor();
const QColor& keppelColor();
const QColor& tuataraColor();
const QColor& royalblueColor();
const QColor& shipgrayColor();
const QColor& masalaColor();
const QColor& scooterColor();
const QColor& capecodColor();
const QColor& makoColor();
const QColor& tundoraColor();
const QColor& gravelColor();
const QColor& abbeyColor();
const QColor& fuscousgrayColor();
const QColor& roadsignColor();
const QColor& chicagoColor();
const QColor& scarpaflowColor();
const QColor& cornflowerblueColor();
const QColor& corduroyColor();
const QColor& vikingColor();
const QColor& stormdustColor();
const QColor& dovegrayColor();
const QColor& neptuneColor();
const QColor& downyColor();
const QColor& bermudaColor();
const QColor& mintColor();
const QColor& montecarloColor();
const QColor& mountainmistColor();
const QColor& sinbadColor();
const QColor& stardustColor();
const QColor& gurkhaColor();
const QColor& stilettoColor();
const QColor& silverColor();
const QColor& placeholdergrayColor();
const QColor& silverchaliceColor();
const QColor& cruiseColor();
const QColor& pinkswanColor();
const QColor& flushmahoganyColor();
const QColor& silversandColor();
const QColor& pumiceColor();
const QColor& celesteColor();
const QColor& quillgrayColor();
const QColor& ironColor();
const QColor& altoColor();
const QColor& bonjourColor();
const QColor& mandyColor();
const QColor& mercuryColor();
const QColor& ebbColor();
const QColor& cinnabarColor();
const QColor& mysticColor();
const QColor& brinkpinkColor();
const QColor& cararraColor();
const QColor& galleryColor();
const QColor& concreteColor();
const QColor& blackhazeColor();
const QColor& romanceColor();
const QColor& graynurseColor();
const QColor& wildsandColor();
const QColor& halfandhalfColor();
const QColor& separatorColor();
} // namespace Colors

namespace ColorSets {
// Red, orange, yellow, green and blue, for telling views apart while debugging layouts.
const QList<QColor>& debugColors();
} // namespace ColorSets

} // namespace Constants
