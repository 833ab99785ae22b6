#pragma once

#include <QString>

#include <concepts>
#include <memory>

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// A record that can be written into a keyed archive.
//
// A record class implements:
//   QString archivedClassName() const override   the name its archive carries (usually its codingClassName())
//   void encode(KeyedArchiver&) const override  writes its values under their keys
// and, to be read back, the static members
//   static QString codingClassName()            the same name, known without an object
//   static std::shared_ptr<T> fromCoder(KeyedUnarchiver&)   (may return nullptr: the object decodes as absent)
//   or a constructor T(KeyedUnarchiver&)                     (cannot fail)
class Coding
{
public:
    virtual ~Coding() = default;
    virtual QString archivedClassName() const = 0;
    virtual void encode(KeyedArchiver& archiver) const = 0;
};

// A class that a keyed unarchiver can rebuild.
template<class T>
concept DecodableRecord = std::derived_from<T, Coding> && requires(KeyedUnarchiver& coder)
{
    {
        T::codingClassName()
        } -> std::convertible_to<QString>;
} &&(requires(KeyedUnarchiver& coder) {
    {
        T::fromCoder(coder)
        } -> std::convertible_to<std::shared_ptr<T>>;
} || std::constructible_from<T, KeyedUnarchiver&>);

} // namespace platform
