#pragma once

#include "platform/core/Coding.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Reads the app's archives so that a record this build cannot resolve (for example one written
// by a build whose classes carry another module name) decodes as absent instead of failing the
// whole read: an unresolvable root object means "nothing stored", an unresolvable nested
// object leaves its field empty.
class UnarchiverDelegate
{
public:
    // Stands in for every class name that cannot be resolved. It is never built: its decoding
    // always answers nothing, so whatever it stands for decodes as absent.
    class Unknown final : public platform::Coding
    {
    public:
        static QString codingClassName();
        static std::shared_ptr<Unknown> fromCoder(platform::KeyedUnarchiver&) { return nullptr; }
        QString archivedClassName() const override { return codingClassName(); }
        void encode(platform::KeyedArchiver&) const override { }

    private:
        Unknown() = default;
    };

    // The class to build in place of `className`: always Unknown, whatever the names.
    QString unarchiverCannotDecodeObjectOfClassName(const QString& className, const QStringList& originalClasses) const;

    // The root record of `data` when it is of class T; nothing for damaged or foreign data and
    // for a root of any other (unresolvable) class.
    template<platform::DecodableRecord T> std::shared_ptr<T> decodeRoot(const QByteArray& data) const
    {
        // Asking for class T by name turns any other root class into nothing, which is what
        // the Unknown placeholder stands for.
        return platform::KeyedUnarchiver::unarchivedObject<T>(data);
    }
};
