#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QRectF>

// The tablet shell's bar, panes, progress card and modal frames, as fractions of the screen.
namespace UIConstants::iPad {

namespace Bar {
extern const Stored<double> Height;
namespace Icon {
extern const Stored<double> Diameter;
extern const Stored<QRectF> Frame;
} // namespace Icon
} // namespace Bar

namespace Inspector {
extern const Stored<double> Width;
extern const Stored<double> Height;
} // namespace Inspector

namespace Analytics {
extern const Stored<double> Width;
extern const Stored<double> Height;
} // namespace Analytics

namespace Map {
extern const Stored<double> Width;
} // namespace Map

namespace HUD {
extern const Stored<double> Width;
extern const Stored<double> Height;
extern const Stored<QRectF> Frame;
} // namespace HUD

namespace Modal {
extern const Stored<double> MinVerticalInset;

// A rectangle of the given size centred on the current screen.
QRectF Frame(double width, double height);
// The modal moved, and shrunk when needed, to sit centred in the space above the keyboard.
QRectF KeyboardAdjustedFrame(const QRectF& frame, const QRectF& keyboardFrame);

namespace BorderFrame {
QRectF Outer(const QRectF& modalFrame);
QRectF Middle(const QRectF& modalFrame);
QRectF Inner(const QRectF& modalFrame);
} // namespace BorderFrame

#define VELTMOOR_MODAL_KIND(Kind)                                                                                      \
    namespace Kind {                                                                                                   \
    extern const Stored<double> Height;                                                                                \
    extern const Stored<double> Width;                                                                                 \
    extern const Stored<QRectF> Frame;                                                                                 \
    }
VELTMOOR_MODAL_KIND(AddContact)
VELTMOOR_MODAL_KIND(AddressSearch)
VELTMOOR_MODAL_KIND(Calculator)
VELTMOOR_MODAL_KIND(ContactAgent)
VELTMOOR_MODAL_KIND(DatePicker)
VELTMOOR_MODAL_KIND(EditListing)
VELTMOOR_MODAL_KIND(NewListing)
VELTMOOR_MODAL_KIND(ReportDetail)
VELTMOOR_MODAL_KIND(Settings)
VELTMOOR_MODAL_KIND(Standard)
VELTMOOR_MODAL_KIND(TextInput)
VELTMOOR_MODAL_KIND(Search)
#undef VELTMOOR_MODAL_KIND

} // namespace Modal

} // namespace UIConstants::iPad
