#include "Veltmoor/Models/Entity.h"

#include "Veltmoor/App/BuildSettings.h"
#include "Veltmoor/Models/ServiceTimestamp.h"
#include "Veltmoor/Report/DMPhotoExtension.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonValue>
#include <QMetaType>
#include <QSet>

#include <cmath>

namespace {

const QString kTypeKey = QStringLiteral("type");
const QString PropertyTypeString = QStringLiteral("Listing");
const QString BuildingTypeString = QStringLiteral("Building");

// The building record names some of its fields differently as it grows; these read whichever
// form it has, so the item's answers follow the record without a change here.
std::optional<QString> optionalText(const std::optional<QString>& text)
{
    return text;
}
[[maybe_unused]] std::optional<QString> optionalText(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
std::optional<QUrl> optionalUrl(const std::optional<QUrl>& url)
{
    return url;
}
[[maybe_unused]] std::optional<QUrl> optionalUrl(const QUrl& url)
{
    return url.isEmpty() ? std::nullopt : std::optional<QUrl>(url);
}

template<typename B> std::optional<QString> buildingDisplayName(const B& building)
{
    if constexpr (requires { building.displayName(); })
        return optionalText(building.displayName());
    else if constexpr (requires { building.displayName; })
        return optionalText(building.displayName);
    else if constexpr (requires { building.name; })
        return optionalText(building.name);
    else
        return std::nullopt;
}

template<typename B> std::optional<QString> buildingDisplayAddress(const B& building)
{
    if constexpr (requires { building.displayAddress(); })
        return optionalText(building.displayAddress());
    else if constexpr (requires { building.displayAddress; })
        return optionalText(building.displayAddress);
    else if constexpr (requires { building.address; })
        return optionalText(building.address);
    else
        return std::nullopt;
}

template<typename B> std::optional<QUrl> buildingMainImgURL(const B& building)
{
    if constexpr (requires { building.mainImgURL(); })
        return optionalUrl(building.mainImgURL());
    else if constexpr (requires { building.mainImgURL; })
        return optionalUrl(building.mainImgURL);
    else
        return std::nullopt;
}

QList<QUrl> withoutPlaceholders(const QList<QUrl>& urls)
{
    const QString marker = Entity::placeholderMarker();
    QList<QUrl> kept;
    for (const QUrl& url : urls)
        if (!url.toString(QUrl::FullyEncoded).contains(marker))
            kept.append(url);
    return kept;
}

QStringList absoluteStrings(const QList<QUrl>& urls)
{
    QStringList texts;
    texts.reserve(urls.size());
    for (const QUrl& url : urls)
        texts.append(url.toString(QUrl::FullyEncoded));
    return texts;
}

QString lastPathComponent(const QUrl& url)
{
    return QFileInfo(url.path()).fileName();
}

DMPhotoList photoCopies(const DMPhotoList& photos)
{
    DMPhotoList copies;
    copies.reserve(photos.size());
    for (const std::shared_ptr<DMPhoto>& photo : photos)
        copies.append(photo ? photo->copy() : nullptr);
    return copies;
}

bool isWholeKind(int typeId)
{
    return typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::UInt
        || typeId == QMetaType::ULongLong;
}

bool isFractionKind(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

// A listing value as the form shows it. Numbers and dates are shown too, so that a form handed
// back unedited says the same as the listing; flags, lists and addresses of images are not texts
// the user edits here and show nothing.
QString formText(const QVariant& value)
{
    if (!value.isValid())
        return QString();
    const int typeId = value.metaType().id();
    if (typeId == QMetaType::QString)
        return value.toString();
    if (isWholeKind(typeId))
        return QString::number(value.toLongLong());
    if (isFractionKind(typeId)) {
        const double number = value.toDouble();
        return std::isfinite(number) ? QString::number(number, 'f', QLocale::FloatingPointShortest) : QString();
    }
    if (typeId == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        return date.isValid() ? date.toLocalTime().date().toString(Qt::ISODate) : QString();
    }
    return QString();
}

// A number as people type it: "$1,250,000", "1250000", " 2.5 ".
std::optional<double> typedNumber(const QString& text)
{
    QString plain = text.trimmed();
    plain.remove(u'$');
    plain.remove(u',');
    bool ok = false;
    const double number = plain.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// A date as the form shows it ("2018-06-16", the start of that day here) or a whole service
// timestamp.
std::optional<QString> typedTimestamp(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() == 10) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            return ServiceTimestamp::text(day.startOfDay(Qt::LocalTime));
    }
    if (ServiceTimestamp::fromText(trimmed))
        return trimmed;
    return std::nullopt;
}

// A text typed into a form as the listing reads it under `key`: counts, sizes and amounts as
// numbers (a count only when whole), dates as service timestamps, everything else as the text,
// which the listing reads by the rules of its key. None when a number or date does not read.
std::optional<QJsonValue> listingValue(const QString& key, const QString& typed)
{
    const QString text = typed.trimmed();
    switch (Property::valueKind(key)) {
    case Property::ValueKind::integer:
    case Property::ValueKind::number:
    case Property::ValueKind::amount: {
        const std::optional<double> number = typedNumber(text);
        if (!number)
            return std::nullopt;
        if (Property::valueKind(key) == Property::ValueKind::integer) {
            // A whole count in the range the listing keeps.
            const std::optional<qint64> count = platform::numbers::exactInteger(*number);
            if (!count)
                return std::nullopt;
            // The listing reads its short bedroom key from a count's text only.
            if (key == Property::kBedsKey)
                return QJsonValue(QString::number(*count));
            return QJsonValue(*count);
        }
        if (key == Property::kPriceKey)
            // The listing reads an asking price under this key from a currency text only.
            return QJsonValue(u'$' + QString::number(*number, 'f', QLocale::FloatingPointShortest));
        if (key == Property::kBathsKey)
            // And its short bathroom key from a number's text only.
            return QJsonValue(QString::number(*number, 'f', QLocale::FloatingPointShortest));
        return QJsonValue(*number);
    }
    case Property::ValueKind::date:
        if (const std::optional<QString> timestamp = typedTimestamp(text))
            return QJsonValue(*timestamp);
        return std::nullopt;
    case Property::ValueKind::flag:
    case Property::ValueKind::text:
    case Property::ValueKind::other:
        break;
    }
    return QJsonValue(text);
}

} // namespace

std::optional<EntityType> EntityType::fromRawValue(int rawValue)
{
    switch (rawValue) {
    case property:
        return EntityType(property);
    case building:
        return EntityType(building);
    default:
        return std::nullopt;
    }
}

QString EntityType::typeString() const
{
    return m_value == building ? BuildingTypeString : PropertyTypeString;
}

Entity::Entity(const QJsonObject& rawData)
{
    const std::optional<QString> type = platform::json::string(rawData, kTypeKey);
    if (type == PropertyTypeString) {
        m_property = std::make_shared<Property>(rawData);
        m_type = EntityType::property;
    } else if (type == BuildingTypeString) {
        m_building = std::make_shared<Building>(rawData);
        m_type = EntityType::building;
    }
}

Entity::Entity(std::shared_ptr<Property> property)
    : m_type(EntityType::property)
    , m_property(std::move(property))
{
}

Entity::Entity(std::shared_ptr<Building> building)
    : m_type(EntityType::building)
    , m_building(std::move(building))
{
}

Entity::Entity(const Form& form)
    : m_type(EntityType::property)
    , m_property(std::make_shared<Property>(listingJson(form)))
{
}

QJsonObject Entity::listingJson(const Form& form)
{
    const QJsonObject texts = form.elementJson();
    QJsonObject json;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const QString text = it.value().toString();
        // An empty text is a field the form leaves open, not a value of nothing.
        if (text.trimmed().isEmpty())
            continue;
        if (std::optional<QJsonValue> value = listingValue(it.key(), text))
            json.insert(it.key(), *value);
    }
    return json;
}

Entity Entity::copy() const
{
    Entity copied;
    copied.m_type = m_type;
    copied.m_building = m_building;
    copied.m_property = m_property;
    copied.photos = photos;
    copied.floorplans = floorplans;
    copied.isSelected = isSelected;
    return copied;
}

QString Entity::objectId() const
{
    if (m_property)
        return m_property->objectId();
    if (m_building)
        return m_building->objectId();
    return QString();
}

RecordType Entity::recordType() const
{
    // A building is asked first here: it is a building whatever else the item holds.
    if (m_building)
        return RecordType::building;
    if (m_property)
        return m_property->recordType();
    return RecordType::none;
}

TagList Entity::tags() const
{
    if (m_property)
        return m_property->tags();
    if (m_building)
        return m_building->tags();
    return {};
}

std::optional<QUrl> Entity::mainImgURL() const
{
    if (m_property && m_property->mainImgURL)
        return m_property->mainImgURL;
    if (m_building)
        return buildingMainImgURL(*m_building);
    return std::nullopt;
}

ListingStatusCode Entity::status() const
{
    return m_property ? m_property->shownStatus() : ListingStatusCode(ListingStatusCode::unknown);
}

std::optional<ReportListingStatus> Entity::reportStatus() const
{
    return status().reportListingStatus();
}

QString Entity::description() const
{
    if (m_property && m_property->marketingDescription)
        return *m_property->marketingDescription;
    return QString();
}

std::optional<QString> Entity::address() const
{
    if (m_property && m_property->address)
        return m_property->address;
    if (!m_building)
        return std::nullopt;
    if (std::optional<QString> name = buildingDisplayName(*m_building))
        return name;
    return buildingDisplayAddress(*m_building);
}

void Entity::addTag(const std::shared_ptr<Tag>& tag)
{
    if (m_type == EntityType::property) {
        if (m_property) {
            TagList list = m_property->tags();
            list.append(tag);
            m_property->setTags(list);
        }
    } else if (m_building) {
        TagList list = m_building->tags();
        list.append(tag);
        m_building->setTags(list);
    }
}

void Entity::removeExistingTag(const std::shared_ptr<Tag>& tag)
{
    if (!tag)
        return;
    const TagList current = tags();
    qsizetype position = -1;
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (current[i] && current[i]->id == tag->id) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return;
    auto removeFrom = [position](auto& record) {
        TagList list = record.tags();
        if (position < list.size()) {
            list.removeAt(position);
            record.setTags(list);
        }
    };
    if (m_type == EntityType::property) {
        if (m_property)
            removeFrom(*m_property);
    } else if (m_building) {
        removeFrom(*m_building);
    }
}

void Entity::resetTags(const TagList& tags)
{
    if (m_type == EntityType::property) {
        if (m_property)
            m_property->setTags(tags);
    } else if (m_building) {
        m_building->setTags(tags);
    }
}

QString Entity::placeholderMarker()
{
    // The market's web site is a deployment setting; the public site is the default.
    QString domain = BuildSettings::value(QStringLiteral("webDomain"), "VELTMOOR_WEB_DOMAIN");
    if (domain.isEmpty())
        domain = QStringLiteral("veltmoor.com");
    return u'.' + domain + QStringLiteral("/assets/placeholders/");
}

QList<QUrl> Entity::photoUrls() const
{
    return m_property ? withoutPlaceholders(m_property->imageListWithoutFloorplans) : QList<QUrl>();
}

QStringList Entity::photoUrlStrings() const
{
    return absoluteStrings(photoUrls());
}

QList<QUrl> Entity::floorplanImageUrls() const
{
    const QList<QUrl> photoList = photoUrls();
    if (photoList.isEmpty() || !m_property)
        return {};
    // Photos and floor plans are told apart by file name only: the same picture may be served
    // from another folder in the full list.
    QSet<QString> photoNames;
    for (const QUrl& url : photoList)
        photoNames.insert(lastPathComponent(url));
    QList<QUrl> plans;
    for (const QUrl& url : withoutPlaceholders(m_property->imageList))
        if (!photoNames.contains(lastPathComponent(url)))
            plans.append(url);
    return plans;
}

QStringList Entity::floorplanImageUrlStrings() const
{
    return absoluteStrings(floorplanImageUrls());
}

DMPhotoList Entity::preloadPhotos(const QStringList& urlStrings) const
{
    DMPhotoList made;
    made.reserve(urlStrings.size());
    for (qsizetype i = 0; i < urlStrings.size(); ++i)
        made.append(DMPhotoExtension::makePhoto(qint64(i), urlStrings[i], false));
    return made;
}

void Entity::preloadPhotoAndFloorplan()
{
    if (floorplans.isEmpty())
        floorplans = preloadPhotos(floorplanImageUrlStrings());
    if (photos.isEmpty())
        photos = preloadPhotos(photoUrlStrings());
}

std::optional<Form> Entity::setupListingEdit(const std::optional<Form>& form) const
{
    if (!form)
        return std::nullopt;
    Form filled = *form;
    for (qsizetype i = 0; i < form->elements.size(); ++i) {
        const Element& element = form->elements[i];
        Element& target = filled.elements[i];
        if (element.uiType.rawValue() == UIType(UIType::halfWidth).rawValue()) {
            target.photos = photoCopies(photos);
        } else if (element.uiType.rawValue() == UIType(UIType::fullWidth).rawValue()) {
            target.photos = photoCopies(floorplans);
        } else if (element.key) {
            if (const std::optional<QString> jsonKey = element.jsonKey())
                target.text = m_property ? formText(m_property->value(*jsonKey)) : QString();
        }
    }
    return filled;
}

QJsonObject Entity::listingChanges(const Form& edited, QStringList* rejectedKeys) const
{
    QJsonObject changes;
    if (!m_property)
        return changes;
    for (const Element& element : edited.elements) {
        const std::optional<QString> jsonKey = element.jsonKey();
        if (!jsonKey || !element.text)
            continue;
        const QString text = element.text->trimmed();
        // Empty means "leave it"; the text the form was filled with means no edit.
        if (text.isEmpty() || text == formText(m_property->value(*jsonKey)).trimmed())
            continue;
        if (std::optional<QJsonValue> value = listingValue(*jsonKey, text))
            changes.insert(*jsonKey, *value);
        else if (rejectedKeys)
            rejectedKeys->append(*jsonKey);
    }
    return changes;
}

QStringList Entity::mergeListingEdit(const Form& edited)
{
    QStringList rejected;
    const QJsonObject changes = listingChanges(edited, &rejected);
    if (m_property && !changes.isEmpty())
        m_property->mergeProperty(changes);
    return rejected;
}

void Entity::setListingEdit(const std::optional<Form>& form)
{
    m_listingEdit = form;
    if (!form)
        return;
    for (const Element& element : form->elements) {
        if (element.uiType.rawValue() == UIType(UIType::halfWidth).rawValue())
            photos = element.photos;
        else if (element.uiType.rawValue() == UIType(UIType::fullWidth).rawValue())
            floorplans = element.photos;
    }
}
