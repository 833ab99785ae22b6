#pragma once

#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform {

enum class SegueKind {
    show, // push onto the source's navigation stack (present when there is none)
    presentModally,
    embed, // the destination becomes a child shown in the source's embed container
    custom,
    unwind, // back to the nearest screen below that declares the unwind action
};

class StoryboardSegue;

// How a segue goes: where the destination comes from and how it is shown.
struct SegueDefinition
{
    SegueKind kind = SegueKind::show;
    std::function<ViewController*()> destination; // not used by unwind segues
    bool animated = true;
    std::optional<ModalPresentationStyle> presentationStyle; // for presentModally
    std::function<void(StoryboardSegue&)> perform; // for custom
    QString unwindAction; // for unwind
};

// One run of a segue, handed to prepare() on the source before it is performed.
class StoryboardSegue
{
public:
    StoryboardSegue(QString identifier, ViewController* source, ViewController* destination, SegueKind kind)
        : m_identifier(std::move(identifier))
        , m_source(source)
        , m_destination(destination)
        , m_kind(kind)
    {
    }

    const QString& identifier() const { return m_identifier; }
    ViewController* source() const { return m_source; }
    ViewController* destination() const { return m_destination; }
    SegueKind kind() const { return m_kind; }

private:
    QString m_identifier;
    QPointer<ViewController> m_source;
    QPointer<ViewController> m_destination;
    SegueKind m_kind;
};

// Segues by identifier, for one source screen type or for every screen. Identifiers match
// exactly; an unknown one performs nothing.
class SegueRegistry
{
public:
    static SegueRegistry& shared();

    // `sourceType` empty: any source (a type's own registration wins).
    void registerSegue(const QString& identifier, SegueDefinition definition, const QString& sourceType = {});
    template<class Source> void registerSegue(const QString& identifier, SegueDefinition definition)
    {
        registerSegue(identifier, std::move(definition), typeName<Source>());
    }
    void clear();
    bool contains(const QString& identifier, const ViewController* source = nullptr) const;

    // The whole segue from `source`: look-up, shouldPerformSegue, destination, prepare, then
    // the transition. Answers whether it ran.
    bool perform(ViewController* source, const QString& identifier, const QVariant& sender);

    // The screen an unwind with `action` goes back to from `source`: up the navigation stack,
    // then up the presenting chain (each presenter's own stack too).
    static ViewController* unwindDestination(ViewController* source, const QString& action);

private:
    const SegueDefinition* find(const QString& identifier, const ViewController* source) const;

    QHash<QString, QHash<QString, SegueDefinition>> m_segues; // source type -> identifier -> segue
};

} // namespace platform
