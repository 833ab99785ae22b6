#pragma once

#include "Veltmoor/Constants/ColorModel.h"
#include "Veltmoor/Network/BaseModel.h"

#include <QStringList>

#include <memory>
#include <optional>

// The agents' firm a user belongs to: its names, web address and colour scheme. The scheme
// replaces the app's brand and chart colours for everyone at that firm, so receiving one (from
// the server or from the archive) posts DidSetColors for the screens to redraw.
class Brokerage : public BaseModel
{
public:
    static const QString kNameKey;
    static const QString kAliasesKey;
    static const QString kURLKey;
    static const QString kDisplayNameKey;
    static const QString kColorsKey;
    static const QString kShortNameKey;

    // From the server's "brokerage" object (or what decodeToDict made of an archive). Missing or
    // ill-typed values leave the field empty; a "colors" object gives a scheme and posts
    // DidSetColors once.
    explicit Brokerage(const QJsonObject& rawData);

    std::optional<QString> name() const { return m_name; }
    void setName(const std::optional<QString>& name) { m_name = name; }
    QStringList aliases() const { return m_aliases; }
    void setAliases(const QStringList& aliases) { m_aliases = aliases; }
    std::optional<QString> url() const { return m_url; }
    void setUrl(const std::optional<QString>& url) { m_url = url; }
    std::optional<QString> displayName() const { return m_displayName; }
    void setDisplayName(const std::optional<QString>& displayName) { m_displayName = displayName; }
    std::optional<QString> shortName() const { return m_shortName; }
    void setShortName(const std::optional<QString>& shortName) { m_shortName = shortName; }
    std::shared_ptr<ColorModel> colors() const { return m_colors; }
    // Replaces the scheme without telling anyone.
    void setColors(std::shared_ptr<ColorModel> colors) { m_colors = std::move(colors); }

    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    // "id", "name"?, "aliases" (always), "url"?, "display_name"?, "colors"? (nested scheme).
    // The short name is the server's alone and is not kept.
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<Brokerage> fromCoder(platform::KeyedUnarchiver& coder);

private:
    std::optional<QString> m_name;
    QStringList m_aliases;
    std::optional<QString> m_url;
    std::optional<QString> m_displayName;
    std::optional<QString> m_shortName;
    std::shared_ptr<ColorModel> m_colors;
};
