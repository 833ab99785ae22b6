#pragma once

#include "GeographicalType.h"

#include "VeltmoorUtils/Enums/TagViewMode.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One node of the geography tree: a city, a neighborhood group or a neighborhood. The tree owns its
// nodes through shared pointers; a parent holds its constituents, a child refers back to its parent
// without owning it. The selection flags change only through the operations below; none of them
// cascades by itself when a flag is written.
class GeographicalScope : public std::enable_shared_from_this<GeographicalScope>
{
public:
    virtual ~GeographicalScope() = default;

    virtual QString name() const { return m_name; }
    virtual void setName(const QString& name) { m_name = name; }
    virtual qint64 id() const { return m_id; }
    virtual void setId(qint64 id) { m_id = id; }
    virtual qint64 referenceID() const { return m_referenceID; }
    virtual void setReferenceID(qint64 referenceID) { m_referenceID = referenceID; }

    // The colour text ("#rrggbb") as received, or none.
    virtual std::optional<QString> hexColor() const { return m_hexColor; }
    virtual void setHexColor(const std::optional<QString>& hexColor) { m_hexColor = hexColor; }
    // The own colour, else what the kind inherits; writing none keeps the stored text.
    virtual std::optional<QColor> color() const = 0;
    virtual void setColor(const std::optional<QColor>& color);

    virtual bool selected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    virtual bool hidden() const { return m_hidden; }
    virtual void setHidden(bool hidden) { m_hidden = hidden; }
    virtual bool isExpanded() const { return m_isExpanded; }
    virtual void setIsExpanded(bool expanded) { m_isExpanded = expanded; }
    virtual QString cellIdentifier() const = 0;
    virtual GeographicalType type() const { return m_type; }
    virtual void setType(GeographicalType type) { m_type = type; }
    virtual TagViewMode tagMode() const { return m_tagMode; }
    virtual void setTagMode(TagViewMode mode) { m_tagMode = mode; }

    // The parent (none for a city, or once the parent is gone).
    virtual std::shared_ptr<GeographicalScope> enclosingScope() const { return m_enclosingScope.lock(); }
    virtual void setEnclosingScope(const std::shared_ptr<GeographicalScope>& scope) { m_enclosingScope = scope; }
    virtual QList<std::shared_ptr<GeographicalScope>> constituentScopes() const { return m_constituentScopes; }
    virtual void setConstituentScopes(const QList<std::shared_ptr<GeographicalScope>>& scopes)
    {
        m_constituentScopes = scopes;
    }
    virtual void appendConstituentScope(const std::shared_ptr<GeographicalScope>& scope)
    {
        m_constituentScopes.append(scope);
    }

    virtual bool allSelected() const = 0;
    virtual bool noneSelected() const = 0;
    virtual void selectAllConstituents() = 0;
    virtual void deselectAllEnclosingScopes() = 0;
    virtual void deselectAllConstituents() = 0;

    // "<type text>: <name> <true|false>".
    virtual QString debugDescription() const;

    // Operations every kind shares.
    bool isNeighborhood() const { return type() == GeographicalType::neighborhood; }
    bool isNeighborhoodGroup() const { return type() == GeographicalType::neighborhoodGroup; }
    bool isCity() const { return type() == GeographicalType::city; }
    void setSelected() { setSelected(true); }
    void setDeselected() { setSelected(false); }
    void setExpanded(bool expanded) { setIsExpanded(expanded); }
    // Whether every constituent of the parent, this one included, is selected; false without a parent.
    bool allWithinEnclosingScopeSelected() const;
    // The number of neighborhoods the selection covers within this scope.
    int numberOfSelected() const;
    // Whether the selection takes this scope in: it is chosen itself, or a scope enclosing it is (a chosen
    // group stands for every neighborhood in it, whose own marks are then cleared).
    bool covered() const;
    // The outermost chosen scope enclosing this one, or none.
    std::shared_ptr<GeographicalScope> coveringScope() const;

protected:
    GeographicalScope(GeographicalType type, bool expanded)
        : m_isExpanded(expanded)
        , m_type(type)
    {
    }

    // The keys every kind reads from its object of the geography answer, each only when its value has
    // the expected JSON type. The kinds read "geometry" and "children" themselves.
    void readScopeKeys(const QJsonObject& dict);
    // "allSelected"/"noneSelected" of a group or a city: every constituent answers true (none: true).
    bool allConstituents(bool (GeographicalScope::*test)() const) const;

private:
    QString m_name;
    qint64 m_id = 0;
    qint64 m_referenceID = 0;
    std::optional<QString> m_hexColor;
    bool m_selected = false;
    bool m_hidden = false;
    bool m_isExpanded = false;
    GeographicalType m_type;
    TagViewMode m_tagMode = TagViewMode::labelAndButton;
    std::weak_ptr<GeographicalScope> m_enclosingScope;
    QList<std::shared_ptr<GeographicalScope>> m_constituentScopes;
};

// A whole number of a JSON value, when it is one.
std::optional<qint64> geographyInteger(const QJsonValue& value);
