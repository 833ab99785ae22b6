/*
 * Fills a colour scheme from a JSON object and writes it to an archive and back, with a single
 * table driving all three directions. Reading an archive rebuilds a JSON object and hands it to
 * the constructor, so archived and server data go through the same parsing. A colour that is
 * absent stays absent through the round trip.
 */
#include "Veltmoor/Constants/ColorModel.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

const QString ColorModel::kOddKey = QStringLiteral("odd");
const QString ColorModel::kCoopKey = QStringLiteral("coop");
const QString ColorModel::kEvenKey = QStringLiteral("even");
const QString ColorModel::kCondoKey = QStringLiteral("condo");
const QString ColorModel::kColor0Key = QStringLiteral("color0");
const QString ColorModel::kColor1Key = QStringLiteral("color1");
const QString ColorModel::kColor2Key = QStringLiteral("color2");
const QString ColorModel::kColor3Key = QStringLiteral("color3");
const QString ColorModel::kColor4Key = QStringLiteral("color4");
const QString ColorModel::kColor5Key = QStringLiteral("color5");
const QString ColorModel::kMedianKey = QStringLiteral("median");
const QString ColorModel::kNormalKey = QStringLiteral("normal");
const QString ColorModel::kTownhouse1Key = QStringLiteral("townhouse1");
const QString ColorModel::kTownhouse2Key = QStringLiteral("townhouse2");

// Adding a colour takes a key, a member and a row here, plus the new array size in both
// declarations. The numbered keys count from zero and the members from one: "color0" fills
// firstColor and "color5" fills sixthColor.
const ColorModel::Slot ColorModel::colorSlots[14] = {
    { &kOddKey, &ColorModel::oddColor },
    { &kCoopKey, &ColorModel::coopColor },
    { &kEvenKey, &ColorModel::evenColor },
    { &kCondoKey, &ColorModel::condoColor },
    { &kColor0Key, &ColorModel::firstColor },
    { &kColor1Key, &ColorModel::secondColor },
    { &kColor2Key, &ColorModel::thirdColor },
    { &kColor3Key, &ColorModel::fourthColor },
    { &kColor4Key, &ColorModel::fifthColor },
    { &kColor5Key, &ColorModel::sixthColor },
    { &kMedianKey, &ColorModel::medianColor },
    { &kNormalKey, &ColorModel::normalColor },
    { &kTownhouse1Key, &ColorModel::firstTownhouseColor },
    { &kTownhouse2Key, &ColorModel::secondTownhouseColor },
};

ColorModel::ColorModel(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    for (const auto& slot : colorSlots) {
        if (auto text = platform::json::string(rawData, *slot.key))
            this->*slot.member = UIColor::fromHex(*text);
    }
}

QString ColorModel::codingClassName()
{
    return QStringLiteral("Veltmoor.ColorModel");
}

void ColorModel::encode(platform::KeyedArchiver& archiver) const
{
    BaseModel::encode(archiver);
    for (const auto& slot : colorSlots) {
        // An absent colour writes no entry, so decoding finds no text for its key and leaves the
        // member empty instead of inventing a colour.
        if (const auto& color = this->*slot.member)
            archiver.encodeString(UIColor::toHexString(*color), *slot.key);
    }
}

QJsonObject ColorModel::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    // The base class's entries come first; a slot whose key is already there would replace that
    // value, since insert overwrites.
    QJsonObject dict = BaseModel::decodeToDict(coder);
    for (const auto& slot : colorSlots) {
        if (auto text = coder.decodeString(*slot.key))
            dict.insert(*slot.key, *text);
    }
    return dict;
}

std::shared_ptr<ColorModel> ColorModel::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<ColorModel>(decodeToDict(coder));
}
