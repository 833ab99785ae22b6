#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The product's colours and the colour operations the rest of the app builds on. Components
// are 0-255 integers divided by 255 (no clamping, no rounding); the text form of a colour is
// "#" and six lower-case hexadecimal digits.
//
// Named colours are created once, on first use, and every caller gets the same object; a
// colour that is documented as the same as another is a reference to that other colour.
struct UIColor
{
    UIColor() = delete;

    // --- Constructors ---
    static QColor rgb(int r, int g, int b, double a = 1.0);
    static QColor gray(int level, double a = 1.0);
    // The colour six hexadecimal digits name ("#37d2be", " 37D2BE\n"). Read like a hex
    // scanner: leading "#" dropped, optional "0x", digits up to the first other character,
    // no digit gives black, more than 32 bits saturate; only the low 24 bits count.
    static QColor fromHexString(const QString& hexString);
    // Exactly six characters (after trimming and dropping a "#") name a colour by the same
    // scanner rules; any other length gives the standard grey. Always present.
    static std::optional<QColor> fromHex(const QString& text);
    // "#rrggbb" of the colour's red, green and blue (alpha ignored), each cut toward zero.
    static QString toHexString(const QColor& color);

    // --- Palette ---
    static const QColor& periwinkle();
    static const QColor& paleGrey();
    static const QColor& separatorLine();
    static const QColor& gray249();
    static const QColor& gray247();
    static const QColor& gray233();
    static const QColor& gray155();
    static const QColor& gray151();
    static const QColor& gray96();
    static const QColor& gray96a25();
    static const QColor& gray77();
    static const QColor& gray74();
    static const QColor& gray51();
    static const QColor& grayImage();
    static const QColor& placeHolder();
    static const QColor& lightGray230();
    static const QColor& lightGray205();
    static const QColor& tradewind();
    static const QColor& tradewindLight();
    static const QColor& red234();
    static const QColor& redAmenityCross();
    static const QColor& red218();
    static const QColor& green219();
    static const QColor& green210();
    static const QColor& darkBlue69();
    static const QColor& darkBlue70();
    static const QColor& darkBlue77();
    static const QColor& yellow255();

    // --- Listing-status badges ---
    static const QColor& openHouseBgColor();
    static const QColor& openHouseTextColor();
    static const QColor& contractBgColor();
    static const QColor& contractTextColor();
    static const QColor& soldBgColor();
    static const QColor& soldTextColor();
    static const QColor& rentedBgColor();
    static const QColor& rentedTextColor();
    static const QColor& listedBgColor();
    static const QColor& listedTextColor();
    static const QColor& pomBgColor();
    static const QColor& pomTextColor();
    static const QColor& tomBgColor();
    static const QColor& tomTextColor();
    static const QColor& futureBgColor();
    static const QColor& futureTextColor();
    static const QColor& leadBgColor();
    static const QColor& leadTextColor();

    // --- Tag colours ---
    // A new list of the six tag colours on every call.
    static QList<QColor> colorPickerViewColors();
    // The word a user says for a colour of the picker ("Turquoise"); empty for another colour.
    static QString colorPickerViewColorName(const QColor& color);
    // The tag colour at `index` modulo 6; negative indexes count back from the end, so the
    // colours keep repeating every six in both directions.
    static QColor colorPickerViewColor(int index);

    // The platform's plain colours the palette refers to.
    static const QColor& white();
    static const QColor& black();
    static const QColor& standardGray();
};
