/*
 * Supplies the app's fonts and colors through small accessor functions. Font accessors go through
 * one helper that tries a named face and falls back to the system font; color accessors build
 * their value from a hex text, from channel fractions or from a Qt color, or pass on another
 * accessor's result. The accessors that return a reference end at a function-local static, built
 * on the first call and kept until the program exits, so callers may hold the reference but cannot
 * change the value. Accessors that forward share one object, so a change to the base color or font
 * reaches all its roles.
 */
#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"

namespace Constants {

namespace Fonts {

namespace {

// Asks for the named face first and uses the system font only when that yields nothing. The weight
// matters only in the second case: a face that was found is returned as it came. With
// GloberKernedBold, 12 and QFont::Bold, the result is that face at 12, or else the bold system
// font at 12.
QFont faceOrSystem(const QString& face, double size, QFont::Weight fallbackWeight)
{
    // The result may be empty, so it is tested before it is dereferenced; the font is then copied
    // out to the caller.
    if (auto font = UIFont::named(face, size))
        return *font;
    // Keeps the requested size and a matching weight, so text still shows its intended emphasis
    // when the face cannot be had.
    return UIFont::systemFont(size, fallbackWeight);
}

} // namespace

// Looks the face up again at each call and returns a font by value, which suits sizes that vary.
// For the common sizes the accessors below keep a finished font.
QFont regularFont(double size)
{
    return faceOrSystem(GloberKernedRegular, size, QFont::Normal);
}

QFont semiBoldFont(double size)
{
    return faceOrSystem(GloberKernedSemiBold, size, QFont::DemiBold);
}

QFont boldFont(double size)
{
    return faceOrSystem(GloberKernedBold, size, QFont::Bold);
}

// The font is made once, on the first call, and C++ guarantees that this happens once even when
// threads race for it. The outcome of the face lookup is frozen with it: if the first call got the
// system font, later calls keep returning that, so custom faces have to be available before then.
const QFont& semiBold12Font()
{
    static const QFont font = semiBoldFont(12);
    return font;
}

const QFont& regular12Font()
{
    static const QFont font = regularFont(12);
    return font;
}

const QFont& bold12Font()
{
    static const QFont font = boldFont(12);
    return font;
}

const QFont& bold10Font()
{
    static const QFont font = boldFont(10);
    return font;
}

// Size 13 has no shared accessor of its own, so this role holds its own font instead of forwarding
// like the subtitle and button fonts.
const QFont& cellTitleFont()
{
    static const QFont font = boldFont(13);
    return font;
}

// Forwards to the shared font, so a new size set in regular12Font() changes cell subtitles too.
const QFont& cellSubtitleFont()
{
    return regular12Font();
}

const QFont& buttonTitleFont()
{
    return semiBold12Font();
}

// Selected and deselected buttons get the same font object. Text therefore keeps its width when
// the state changes, and the state has to be shown by other means, such as color.
const QFont& selectedButtonFont()
{
    return semiBold12Font();
}

const QFont& deselectedButtonFont()
{
    return semiBold12Font();
}

} // namespace Fonts

namespace Colors {

namespace {

// Puts one brightness into all three channels, which gives a neutral grey. Both arguments are
// fractions from 0 to 1, not 0 to 255: 0.51 gives channels of about 130, and an alpha of 1 is
// opaque.
QColor grey(double white, double alpha)
{
    return QColor::fromRgbF(white, white, white, alpha);
}

} // namespace

namespace SearchTableViewController::MultiSelectButton {

const QColor& selectedTextColor()
{
    static const QColor color = QColor(Qt::white);
    return color;
}

// Goes through two more accessors before it reaches a value:
// searchTableViewControllerSelectedColor(), then tradewindColor(). Those are defined further down,
// which works because the header declares them.
const QColor& selectedBackgroundColor()
{
    return searchTableViewControllerSelectedColor();
}

// Shares its object with darkerGray(), which also forwards to gray96().
const QColor& deselectedTextColor()
{
    return gray96();
}

// Shares its object with calendarCellBackgroundColor(), so the two backgrounds change together
// through gray249().
const QColor& deselectedBackgroundColor()
{
    return gray249();
}

} // namespace SearchTableViewController::MultiSelectButton

namespace Core {

// Hex colors in this source are written as six digits without a leading "#". The text is parsed on
// the first call only; afterwards the stored color is returned.
const QColor& Red()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("DE4233"));
    return color;
}

// Derived from Red() instead of repeating its hex text, so a new red carries over to the lighter
// one. The lambda is called on the spot, which lets a color that needs two steps initialise a
// const static.
const QColor& LightRed()
{
    static const QColor color = [] {
        // A copy is needed because Red() hands out a const reference to the shared color; the
        // alpha set next touches this copy alone.
        QColor c = Red();
        c.setAlphaF(0.5);
        return c;
    }();
    return color;
}

// Not the same as grayColor() below, which is a much darker grey. The namespace matters when
// choosing between them.
const QColor& Gray()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("A1A0A5"));
    return color;
}

const QColor& LightGray()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("CDCDCD"));
    return color;
}

} // namespace Core

const QColor& searchTableViewControllerSelectedColor()
{
    return tradewindColor();
}

// The fractions are 14, 232 and 160 divided by 255. The same three numbers are written again in
// fadedBrightGreen() and amenityYes(), so a change here does not reach those two.
const QColor& brightGreen()
{
    static const QColor color = QColor::fromRgbF(0.0549019608, 0.9098039216, 0.6274509804, 1);
    return color;
}

// The channels of brightGreen() at an alpha of 0.25, so three quarters of whatever lies underneath
// still shows through.
const QColor& fadedBrightGreen()
{
    static const QColor color = QColor::fromRgbF(0.0549019608, 0.9098039216, 0.6274509804, 0.25);
    return color;
}

const QColor& amenityNo()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("BC6464"));
    return color;
}

const QColor& amenityIgnore()
{
    static const QColor color = QColor(Qt::black);
    return color;
}

// 0.67058 of 255 is about 171, a middle grey.
const QColor& rangeTrackColor()
{
    static const QColor color = grey(0.67058, 1);
    return color;
}

const QColor& horizontalLineColor()
{
    static const QColor color = grey(0.51, 1);
    return color;
}

const QColor& searchBarBackgroundColor()
{
    static const QColor color = grey(0.97647, 1);
    return color;
}

// 0.14901 of 255 is about 38, so this is close to black. labelGrayColor() below, at about 149, is
// the far lighter one.
const QColor& grayColor()
{
    static const QColor color = grey(0.14901, 1);
    return color;
}

const QColor& labelGrayColor()
{
    static const QColor color = grey(0.58431, 1);
    return color;
}

const QColor& whiteColor()
{
    static const QColor color = grey(1, 1);
    return color;
}

// The number in the name is the green channel. Red is 248 and blue is 250, so the color leans very
// slightly to blue and is not a pure grey.
const QColor& gray249()
{
    static const QColor color = QColor::fromRgbF(248.0 / 255, 249.0 / 255, 250.0 / 255, 1);
    return color;
}

// A true grey, with 96 in each channel. The ".0" in the divisions keeps them in floating point:
// the integer division 96 / 255 would give 0 and turn the color black.
const QColor& gray96()
{
    static const QColor color = QColor::fromRgbF(96.0 / 255, 96.0 / 255, 96.0 / 255, 1);
    return color;
}

const QColor& gray233()
{
    static const QColor color = QColor::fromRgbF(233.0 / 255, 233.0 / 255, 233.0 / 255, 1);
    return color;
}

const QColor& gray77()
{
    static const QColor color = QColor::fromRgbF(77.0 / 255, 77.0 / 255, 77.0 / 255, 1);
    return color;
}

// Here too the name takes its number from the green channel. Blue, at 87, is the strongest of the
// three and red is 52, so the color looks dark slate blue more than green.
const QColor& green68()
{
    static const QColor color = QColor::fromRgbF(52.0 / 255, 68.0 / 255, 87.0 / 255, 1);
    return color;
}

// Returns the shared accent color, whose hex digits 37, d2 and be are 55, 210 and 190. Do not read
// 192 as a channel value, as one can with gray96().
const QColor& green192()
{
    return tradewindColor();
}

// White at an alpha of 0.4, meant to be drawn over other content: 60 percent of what lies below
// remains visible.
const QColor& onboardingOverlayBackgoundColor()
{
    static const QColor color = grey(1, 0.4);
    return color;
}

// Black at 0.8. lightBoxDarkBackgoundColor() does the same a little more strongly, at 0.85.
const QColor& ModalBackground()
{
    static const QColor color = grey(0, 0.8);
    return color;
}

const QColor& SwipeDeleteColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("F1F2F2"));
    return color;
}

const QColor& blackColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("000000"));
    return color;
}

const QColor& zeusColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("211F20"));
    return color;
}

const QColor& tunaColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("35373B"));
    return color;
}

// The base of several roles: green192(), searchTableViewControllerSelectedColor() and, through the
// latter, the selected background of the multi-select button. Changing this one value recolors
// them all.
const QColor& tradewindColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("37d2be"));
    return color;
}

const QColor& alabasterColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("F9F9F9"));
    return color;
}

// The first of ten subway colors. Each function name lists the lines that share the color, so the
// code that draws a line has to map it to its group: line E belongs here, line F to
// subwayBDFMColor().
const QColor& subwayACEColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("003986"));
    return color;
}

const QColor& subwayBDFMColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("FF7319"));
    return color;
}

const QColor& subwayGColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("6CBE45"));
    return color;
}

const QColor& subwayJZColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("996633"));
    return color;
}

const QColor& subwayLColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("A7A9AC"));
    return color;
}

const QColor& subwayNQRColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("FCCC0A"));
    return color;
}

const QColor& subwaySColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("808183"));
    return color;
}

const QColor& subway123Color()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("EE352E"));
    return color;
}

const QColor& subway456Color()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("00933C"));
    return color;
}

const QColor& subway7Color()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("B933AD"));
    return color;
}

// Equal in value to brightGreen() but a separate object with its own numbers, so the two can be
// changed independently.
const QColor& amenityYes()
{
    static const QColor color = QColor::fromRgbF(0.0549019608, 0.9098039216, 0.6274509804, 1);
    return color;
}

// An opaque light grey. It carries no transparency, so any softness of a shadow has to come from
// the drawing code.
const QColor& shadowColor()
{
    return gray233();
}

const QColor& mediumGreyColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("8B8B8B"));
    return color;
}

const QColor& darkerGray()
{
    return gray96();
}

const QColor& calendarCellBackgroundColor()
{
    return gray249();
}

const QColor& gray74()
{
    static const QColor color = QColor::fromRgbF(74.0 / 255, 74.0 / 255, 74.0 / 255, 1);
    return color;
}

// 0.96863 of 255 is about 247, two steps darker than searchBarBackgroundColor() at about 249.
const QColor& backroundLightGrayColor()
{
    static const QColor color = grey(0.96863, 1);
    return color;
}

const QColor& lightBoxDarkBackgoundColor()
{
    static const QColor color = grey(0, 0.85);
    return color;
}

const QColor& hairLineColor()
{
    static const QColor color = grey(0.49804, 1);
    return color;
}

// From here to halfandhalfColor() the functions stand in the character order of their hex texts,
// with digits first, then capitals, then small letters. That is why "e8e8e8" comes after "FEFEFE".
// Keeping the order makes it easy to see whether a value is already present.
const QColor& woodsmokeColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("111111"));
    return color;
}

const QColor& logcabinColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("222222"));
    return color;
}

const QColor& chateaugreenColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("27AE60"));
    return color;
}

const QColor& charadeColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("293033"));
    return color;
}

const QColor& mineshaftColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("333333"));
    return color;
}

const QColor& keppelColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("33B1A7"));
    return color;
}

const QColor& tuataraColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("36373B"));
    return color;
}

const QColor& royalblueColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("3875d7"));
    return color;
}

const QColor& shipgrayColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("3B3D3E"));
    return color;
}

const QColor& masalaColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("3D3C3D"));
    return color;
}

const QColor& scooterColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("3EC6E0"));
    return color;
}

const QColor& capecodColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("404042"));
    return color;
}

const QColor& makoColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("434F53"));
    return color;
}

const QColor& tundoraColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("444444"));
    return color;
}

const QColor& gravelColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("4A4849"));
    return color;
}

const QColor& abbeyColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("4C4D4F"));
    return color;
}

const QColor& fuscousgrayColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("555555"));
    return color;
}

const QColor& roadsignColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("561F1A"));
    return color;
}

const QColor& chicagoColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("58595B"));
    return color;
}

// Differs from chicagoColor() only in the last digit: blue is 94 here and 91 there. The two are
// nearly impossible to tell apart on screen, so compare the hex texts.
const QColor& scarpaflowColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("58595E"));
    return color;
}

const QColor& cornflowerblueColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("5897fb"));
    return color;
}

const QColor& corduroyColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("5C6669"));
    return color;
}

const QColor& vikingColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("64C0DA"));
    return color;
}

const QColor& stormdustColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("666666"));
    return color;
}

const QColor& dovegrayColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("6C6C6F"));
    return color;
}

const QColor& neptuneColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("77BAB2"));
    return color;
}

const QColor& downyColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("78CFBF"));
    return color;
}

const QColor& bermudaColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("82DACA"));
    return color;
}

const QColor& mintColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("87D1C4"));
    return color;
}

const QColor& montecarloColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("8AD4C7"));
    return color;
}

const QColor& mountainmistColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("98979B"));
    return color;
}

const QColor& sinbadColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("98D8D3"));
    return color;
}

const QColor& stardustColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("9C9E9F"));
    return color;
}

const QColor& gurkhaColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("9b9484"));
    return color;
}

const QColor& stilettoColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("A2243D"));
    return color;
}

const QColor& silverColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("A8AAAC"));
    return color;
}

const QColor& placeholdergrayColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("A9A9A9"));
    return color;
}

// One step lighter than placeholdergrayColor() in each channel, 170 against 169.
const QColor& silverchaliceColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("AAAAAA"));
    return color;
}

const QColor& cruiseColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("B2E0D7"));
    return color;
}

const QColor& pinkswanColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("BBBBBB"));
    return color;
}

const QColor& flushmahoganyColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("C0392B"));
    return color;
}

const QColor& silversandColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("C1C2C3"));
    return color;
}

const QColor& pumiceColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("C5C8C8"));
    return color;
}

const QColor& celesteColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("D0D0D0"));
    return color;
}

const QColor& quillgrayColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("D2D3D4"));
    return color;
}

const QColor& ironColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("D5D5D6"));
    return color;
}

const QColor& altoColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("DDDDDD"));
    return color;
}

const QColor& bonjourColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("E0E0E1"));
    return color;
}

const QColor& mandyColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("E3536C"));
    return color;
}

const QColor& mercuryColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("E5E5E5"));
    return color;
}

const QColor& ebbColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("E6E4E1"));
    return color;
}

const QColor& cinnabarColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("E74C3C"));
    return color;
}

const QColor& mysticColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("E7EBEE"));
    return color;
}

const QColor& brinkpinkColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("EB6379"));
    return color;
}

const QColor& cararraColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("EBEBEB"));
    return color;
}

const QColor& galleryColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("EDEDED"));
    return color;
}

const QColor& concreteColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("F2F2F2"));
    return color;
}

const QColor& blackhazeColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("F5F6F8"));
    return color;
}

// Each channel is 254, one below full white, so it is not equal to whiteColor() in a comparison.
const QColor& romanceColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("FEFEFE"));
    return color;
}

const QColor& graynurseColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("e8e8e8"));
    return color;
}

const QColor& wildsandColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("f4f4f4"));
    return color;
}

const QColor& halfandhalfColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("feffde"));
    return color;
}

// Stands outside the sorted run above. Blue is a little stronger than red and green, which gives
// this light grey a cool tint.
const QColor& separatorColor()
{
    static const QColor color = UIColor::fromHexString(QStringLiteral("F0EFF5"));
    return color;
}

} // namespace Colors

namespace ColorSets {

// Five strongly different colors in a fixed order. The list is shared and const, with valid
// indexes 0 to 4; to color more items than that, wrap the index by the list's size, so that item 7
// takes index 2, yellow.
const QList<QColor>& debugColors()
{
    // Orange is given by its channels because Qt's predefined colors have none; the other four are
    // predefined.
    static const QList<QColor> colors
        = { QColor(Qt::red), QColor::fromRgbF(1, 0.5, 0), QColor(Qt::yellow), QColor(Qt::green), QColor(Qt::blue) };
    return colors;
}

} // namespace ColorSets

} // namespace Constants
