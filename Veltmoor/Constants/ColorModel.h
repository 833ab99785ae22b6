#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QColor>

#include <optional>

// A brokerage's colour scheme, sent by the server as hexadecimal colour texts in the "colors"
// object of the brokerage. Every colour is optional: each reader substitutes a colour of its
// own when one is absent. The archive keeps each present colour as "#rrggbb" under the same key
// as the server's object, so restoring parses exactly like the server's answer.
class ColorModel : public BaseModel
{
public:
    // From the "colors" object. A key holding a text gives that colour (a text that is not six
    // hexadecimal digits gives grey); a missing key or any other kind of value leaves it absent.
    explicit ColorModel(const QJsonObject& rawData);

    std::optional<QColor> oddColor;
    std::optional<QColor> coopColor;
    std::optional<QColor> evenColor;
    std::optional<QColor> condoColor;
    std::optional<QColor> firstColor;
    std::optional<QColor> secondColor;
    std::optional<QColor> thirdColor;
    std::optional<QColor> fourthColor;
    std::optional<QColor> fifthColor;
    std::optional<QColor> sixthColor;
    std::optional<QColor> medianColor;
    std::optional<QColor> normalColor;
    std::optional<QColor> firstTownhouseColor;
    std::optional<QColor> secondTownhouseColor;

    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<ColorModel> fromCoder(platform::KeyedUnarchiver& coder);

private:
    static const QString kOddKey;
    static const QString kCoopKey;
    static const QString kEvenKey;
    static const QString kCondoKey;
    static const QString kColor0Key;
    static const QString kColor1Key;
    static const QString kColor2Key;
    static const QString kColor3Key;
    static const QString kColor4Key;
    static const QString kColor5Key;
    static const QString kMedianKey;
    static const QString kNormalKey;
    static const QString kTownhouse1Key;
    static const QString kTownhouse2Key;

    struct Slot
    {
        const QString* key;
        std::optional<QColor> ColorModel::*member;
    };
    // Every colour with its key, in the order the scheme is read and written.
    static const Slot colorSlots[14];
};
