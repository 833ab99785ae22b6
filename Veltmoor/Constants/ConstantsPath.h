#pragma once

#include <QString>

// Where the app keeps its archives and cached pictures. Every path is a plain text without a
// trailing separator, below platform::FileLocations::documents(). Building a path creates
// nothing: whoever writes into a folder creates it (with its parents) before the first write.
namespace Constants::Path {

// The user's documents folder: cached pictures, and the base of the paths below.
QString Documents();
// The platform's temporary folder.
QString Tmp();
// One archived file per saved search form.
QString Forms();
QString Favourites();
// One archived file per compared listing.
QString ToCompare();
QString Archive();

// Makes sure the folder that is to hold Archive() exists, creating it and its parents when
// missing. A failure is written to the console; the caller is told nothing.
void checkArchivePath();

} // namespace Constants::Path
