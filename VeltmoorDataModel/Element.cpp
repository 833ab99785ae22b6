/*
 * Models one form field: it is read from a JSON definition, takes the user's input, checks it and
 * gives it back as JSON. elementType decides where the value lives: boolState, the option flags or
 * the photos; for text and none it is the tags or the text, depending on uiType. hasValue(),
 * isValid() and jsonValue() all follow that split, so a new element type has to be handled in
 * each. m_chosen runs parallel to m_options, and m_subChosen holds flags for the sub-selections of
 * the chosen option. The starting value is kept in m_initial for reset().
 */
#include "VeltmoorDataModel/Element.h"

#include "VeltmoorDataModel/DefinitionValues.h"
#include "VeltmoorUtils/Validator.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <QJsonArray>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <atomic>
#include <cmath>

namespace {

quint64 nextIdentity()
{
    // Identities start at 1, and the atomic increment keeps them distinct even when elements are
    // built on several threads.
    static std::atomic<quint64> counter { 0 };
    return ++counter;
}

std::optional<SelectType> selectTypeFrom(const QJsonObject& definition)
{
    const std::optional<QString> text = definition::text(definition, u"select_type");
    if (text == QLatin1String("single"))
        return SelectType(SelectType::single);
    if (text == QLatin1String("multiple"))
        return SelectType(SelectType::multiple);
    return std::nullopt;
}

bool isTime(const QString& text)
{
    // The C locale keeps the AM/PM texts independent of the user's language: "9:05 PM" passes,
    // "21:05" does not.
    return QLocale::c().toTime(text.trimmed(), QStringLiteral("h:mm AP")).isValid();
}

} // namespace

bool ElementFormat::isNumber() const
{
    return formatType == FormatType::integer || formatType == FormatType::money || formatType == FormatType::float_;
}

Element::Element()
    : m_identity(nextIdentity())
{
}

Element::Element(UIType uiType, std::optional<QString> key, std::optional<QString> text)
    : uiType(uiType)
    , key(std::move(key))
    , text(std::move(text))
    , m_identity(nextIdentity())
{
    m_initial = currentValue();
}

Element::Element(const QJsonObject& definition)
    : elementType(ElementType::parse(definition))
    , uiType(UIType::parse(definition))
    , title(definition::text(definition, u"title"))
    , isRequired(definition::flag(definition, u"required").value_or(false))
    , isExpanded(definition::flag(definition, u"expanded").value_or(false))
    , min(definition::whole(definition, u"min").value_or(0))
    , max(definition::whole(definition, u"max").value_or(0))
    , placeholder(definition::text(definition, u"placeholder"))
    , key(definition::text(definition, u"key"))
    , m_identity(nextIdentity())
{
    if (const std::optional<QJsonObject> formatObject = platform::json::object(definition, u"format")) {
        format.formatType = FormatType::parse(*formatObject);
        // Clamped while still 64 bits wide, so a huge number cannot wrap in the cast to int: 12
        // becomes 9 and -1 becomes 0.
        format.decimalPlaces = int(
            qBound<qint64>(qint64(0), definition::whole(*formatObject, u"decimal_places").value_or(0), qint64(9)));
        format.prefix = definition::text(*formatObject, u"prefix");
    }
    // A readable select_type wins over the default that follows from the element type.
    m_selectType = selectTypeFrom(definition)
                       .value_or(elementType == ElementType::multiSelect ? SelectType(SelectType::multiple)
                                                                         : SelectType(SelectType::single));

    // An option is a label, or {"label", "sub_selections"}; anything else is skipped.
    for (const QJsonValue& option : platform::json::array(definition, u"selections").value_or(QJsonArray())) {
        if (option.isString()) {
            m_options.append({ option.toString(), {} });
        } else if (option.isObject()) {
            const std::optional<QString> label = definition::text(option.toObject(), u"label");
            if (label)
                m_options.append(
                    { *label, definition::texts(option.toObject(), u"sub_selections").value_or(QStringList()) });
        }
    }
    // Must be sized before the preselection below, because setSelectedIndex() writes into it by
    // index.
    m_chosen = QList<bool>(m_options.size(), false);

    // The value the form starts with.
    const QJsonValue value = definition.value(QStringLiteral("value"));
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = platform::json::shortestText(value.toDouble());
    else if (value.isBool())
        boolState = value.toBool() ? BoolState::yes : BoolState::no;
    tags = definition::texts(definition, u"tags").value_or(QStringList());
    const QJsonValue selected = definition.value(QStringLiteral("selected"));
    // A lone index is wrapped in an array, so 2 and [2] take the same path.
    const QJsonArray chosenIndexes = selected.isArray() ? selected.toArray() : QJsonArray { selected };
    for (const QJsonValue& index : chosenIndexes)
        if (const std::optional<qint64> i = definition::whole(index); i && *i >= 0 && *i < m_options.size())
            setSelectedIndex(int(*i));
    // Taken last, so that reset() brings back the text, tags and choices read above.
    m_initial = currentValue();
}

std::optional<QString> Element::jsonKey() const
{
    if (!key)
        return std::nullopt;
    // Only the last piece of a dotted key counts: "house.roof.age" gives "age". Empty pieces are
    // dropped, so a key of dots alone gives nullopt.
    const QStringList pieces = key->split(u'.', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.last();
}

DMPhotoList Element::selectedPhotos() const
{
    DMPhotoList chosen;
    for (const std::shared_ptr<DMPhoto>& photo : photos)
        if (photo && photo->isSelected)
            chosen.append(photo);
    return chosen;
}

std::optional<int> Element::selectedIndex() const
{
    // With multiple selection this is the lowest chosen index, not the latest one.
    const qsizetype index = m_chosen.indexOf(true);
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

void Element::setSelectedIndex(std::optional<int> index)
{
    // An index out of range leaves the present choice untouched.
    if (index && (*index < 0 || *index >= m_options.size()))
        return;
    if (m_selectType == SelectType::multiple) {
        // Multiple selection toggles, so a second call with the same index takes the choice back.
        // A nullopt changes nothing here, whereas with single selection it clears the choice.
        if (index)
            m_chosen[*index] = !m_chosen[*index];
        return;
    }
    const std::optional<int> before = selectedIndex();
    m_chosen.fill(false);
    if (index)
        m_chosen[*index] = true;
    // Sub-choices belong to the chosen option. Choosing the same option again keeps them; moving
    // to another one starts with all of them off.
    if (before != index)
        resizeSubChoices();
}

std::optional<QString> Element::selectedLabel() const
{
    const QStringList labels = selectedLabels();
    if (labels.isEmpty())
        return std::nullopt;
    return labels.join(QStringLiteral(", "));
}

QStringList Element::selectionLabels() const
{
    QStringList labels;
    for (const Option& option : m_options)
        labels.append(option.label);
    return labels;
}

QStringList Element::selectedLabels() const
{
    QStringList labels;
    for (qsizetype i = 0; i < m_options.size(); ++i)
        if (m_chosen[i])
            labels.append(m_options[i].label);
    return labels;
}

QStringList Element::subSelectionTitles() const
{
    const std::optional<int> index = selectedIndex();
    return index ? m_options[*index].subSelections : QStringList();
}

QStringList Element::subSelectionTitles(int option) const
{
    return option >= 0 && option < m_options.size() ? m_options[option].subSelections : QStringList();
}

// Returns whether the request was accepted; a refusal changes nothing.
bool Element::setSubSelection(bool selected, int index)
{
    if (index < 0 || index >= m_subChosen.size())
        return false;
    // The limit stops only new choices: with max 2 and two chosen, a third is refused, while
    // clearing one or setting a chosen one again still works. A max of 0 means no limit.
    if (selected && !m_subChosen[index] && max > 0 && subSelectionCount() >= max)
        return false;
    m_subChosen[index] = selected;
    return true;
}

int Element::subSelectionCount() const
{
    return int(m_subChosen.count(true));
}

QStringList Element::selectedSubSelectionTitles() const
{
    const QStringList titles = subSelectionTitles();
    QStringList chosen;
    for (qsizetype i = 0; i < titles.size() && i < m_subChosen.size(); ++i)
        if (m_subChosen[i])
            chosen.append(titles[i]);
    return chosen;
}

void Element::resizeSubChoices()
{
    // Builds a fresh list, so earlier flags are cleared even when the number of titles stays the
    // same.
    m_subChosen = QList<bool>(subSelectionTitles().size(), false);
}

bool Element::hasValue() const
{
    switch (elementType) {
    case ElementType::boolean:
        // An explicit no is a value too; only ignore counts as unanswered.
        return boolState != BoolState::ignore;
    case ElementType::radio:
    case ElementType::multiSelect:
    case ElementType::radioWithSubselection:
        return selectedIndex().has_value();
    case ElementType::photoSelector:
        return !selectedPhotos().isEmpty();
    case ElementType::text:
    case ElementType::none:
        break;
    }
    if (uiType == UIType::tagBubble)
        return !tags.isEmpty();
    return text && !text->trimmed().isEmpty();
}

// Strips the prefix, then commas and spaces, before parsing: with prefix "$", "$1,250.50" gives
// 1250.5.
std::optional<double> Element::numberValue() const
{
    if (!text)
        return std::nullopt;
    QString digits = text->trimmed();
    if (format.prefix && !format.prefix->isEmpty() && digits.startsWith(*format.prefix))
        digits = digits.mid(format.prefix->size());
    digits.remove(u',');
    digits.remove(u' ');
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // An integer field takes "12.0" but not "12.5", which is refused rather than rounded.
    if (format.formatType == FormatType::integer && value != std::trunc(value))
        return std::nullopt;
    return value;
}

bool Element::offersNoPhotos() const
{
    return elementType == ElementType::photoSelector && photos.isEmpty();
}

bool Element::isValid() const
{
    // A required photo selector with no photos to offer passes, since the user could not fill it
    // in.
    if (isRequired && !hasValue() && !offersNoPhotos())
        return false;
    if (elementType == ElementType::photoSelector)
        return max <= 0 || selectedPhotos().size() <= max;
    if (uiType == UIType::tagBubble)
        return max <= 0 || tags.size() <= max;
    if (elementType != ElementType::text && elementType != ElementType::none)
        return true;
    // A required field has already failed above if blank, so this lets optional fields stay empty
    // whatever their format.
    if (!text || text->trimmed().isEmpty())
        return true;
    if (format.isNumber()) {
        const std::optional<double> value = numberValue();
        if (!value)
            return false;
        // A min and max of 0 mean no range. Otherwise both ends are included: 0 and 10 accept 0
        // through 10.
        const bool limited = min != 0 || max != 0;
        return !limited || (*value >= double(min) && *value <= double(max));
    }
    if (format.formatType == FormatType::date)
        return Validator::isValidDate(text->trimmed());
    if (format.formatType == FormatType::time)
        return isTime(*text);
    // Counts graphemes, so an emoji built from several code points is one. The text is not trimmed
    // first, so blanks around it count towards max.
    return max <= 0 || platform::text::graphemeCount(*text) <= max;
}

// Gives nullopt when the field is unanswered or its text does not parse in the field's format.
std::optional<QJsonValue> Element::jsonValue() const
{
    switch (elementType) {
    case ElementType::boolean:
        if (boolState == BoolState::ignore)
            return std::nullopt;
        return QJsonValue(boolState == BoolState::yes);
    case ElementType::radio:
    case ElementType::multiSelect: {
        const QStringList labels = selectedLabels();
        if (labels.isEmpty())
            return std::nullopt;
        // Single selection gives a bare string; multiple selection gives an array even for one
        // label.
        if (m_selectType == SelectType::single)
            return QJsonValue(labels.first());
        return QJsonValue(QJsonArray::fromStringList(labels));
    }
    case ElementType::radioWithSubselection: {
        const std::optional<int> index = selectedIndex();
        if (!index)
            return std::nullopt;
        // The option's label comes first and its chosen sub-selections follow, as in ["Roof",
        // "Leak", "Moss"].
        return QJsonValue(
            QJsonArray::fromStringList(QStringList { m_options[*index].label } + selectedSubSelectionTitles()));
    }
    case ElementType::photoSelector: {
        QJsonArray addresses;
        for (const std::shared_ptr<DMPhoto>& photo : selectedPhotos())
            addresses.append(photo->urlString);
        if (addresses.isEmpty())
            return std::nullopt;
        return QJsonValue(addresses);
    }
    case ElementType::text:
    case ElementType::none:
        break;
    }
    if (uiType == UIType::tagBubble) {
        if (tags.isEmpty())
            return std::nullopt;
        return QJsonValue(QJsonArray::fromStringList(tags));
    }
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const QString trimmed = text->trimmed();
    switch (format.formatType) {
    case FormatType::integer: {
        const std::optional<double> value = numberValue();
        // Up to 9e15, just under 2^53, a double holds each whole number exactly, so the cast to
        // qint64 loses nothing and cannot overflow.
        if (!value || std::fabs(*value) > 9e15)
            return std::nullopt;
        return QJsonValue(qint64(*value));
    }
    case FormatType::money:
    case FormatType::float_: {
        const std::optional<double> value = numberValue();
        return value ? std::optional<QJsonValue>(QJsonValue(*value)) : std::nullopt;
    }
    case FormatType::date:
        return Validator::isValidDate(trimmed) ? std::optional<QJsonValue>(QJsonValue(trimmed)) : std::nullopt;
    case FormatType::time:
        return isTime(trimmed) ? std::optional<QJsonValue>(QJsonValue(trimmed)) : std::nullopt;
    case FormatType::none:
    case FormatType::string:
    case FormatType::multiKey:
        break;
    }
    // Free text goes out as typed, with its outer blanks, unlike dates and times, which go out
    // trimmed.
    return QJsonValue(*text);
}

Element::Value Element::currentValue() const
{
    return { text, tags, boolState, m_chosen, m_subChosen, photos };
}

// Sets the fields directly, because setSelectedIndex() would toggle multiple choices and clear
// sub-choices. Sizes are not checked, so the value has to come from an element with the same
// options.
void Element::applyValue(const Value& value)
{
    text = value.text;
    tags = value.tags;
    boolState = value.boolState;
    m_chosen = value.chosen;
    m_subChosen = value.subChosen;
    photos = value.photos;
}

void Element::reset()
{
    // Options, format and limits are not part of a Value and stay as they are.
    applyValue(m_initial);
}
