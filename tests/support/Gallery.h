#pragma once

// The gallery's one way to write a picture: the view settled, then saved as gallery/<name>.
#include "support/Settle.h"

#include <QString>

class QWidget;

namespace testsupport {

// Lets the app come to rest (`settle(how)`, laying `widget` and every view in it out before each round
// unless `how.layout` names another view), then writes what `widget` shows to galleryFolder() + `name`;
// a picture that cannot be written fails the test. Rows that a scroll or a resize made lay themselves out
// on the event loop, and the completions of instant animations run on the clock: settle waits for both to
// be done, not for a number of turns.
void saveToGallery(QWidget* widget, const QString& name, const Settling& how = {});

} // namespace testsupport
