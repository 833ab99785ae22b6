/*
 * Derives the tablet layout from the current screen width, screen height and status bar height.
 * Stored entries read one another inside their functions, so reading Analytics::Width first also
 * fixes Inspector::Width, whatever the order of definition. Modal::Frame() and
 * KeyboardAdjustedFrame() use the screen at the time of the call, while each modal kind keeps the
 * frame of its first read.
 */
#include "Veltmoor/Constants/UIConstantsIPad.h"

#include "Veltmoor/App/DeviceManager.h"

#include <algorithm>

namespace {

double sw()
{
    return DeviceManager::sharedInstance().screenWidth();
}

double sh()
{
    return DeviceManager::sharedInstance().screenHeight();
}

double statusBar()
{
    return DeviceManager::sharedInstance().statusBarHeight();
}

} // namespace

namespace UIConstants::iPad {

// With a screen height of 1024 and a status bar of 24, the bar is 60 high, its icon 42, the
// inspector 940 and each analytics half 470.
const Stored<double> Bar::Height([] { return 0.06 * (sh() - statusBar()); });
const Stored<double> Bar::Icon::Diameter([] { return 0.7 * Bar::Height; });
const Stored<QRectF> Bar::Icon::Frame([] { return QRectF(0, 0, Bar::Icon::Diameter, Bar::Icon::Diameter); });

const Stored<double> Inspector::Width([] { return 0.31 * sw(); });
const Stored<double> Inspector::Height([] { return sh() - Bar::Height - statusBar(); });

// The inspector and this pane share the full width: 310 and 690 on a screen 1000 wide. Map takes
// the same remainder.
const Stored<double> Analytics::Width([] { return sw() - Inspector::Width; });
const Stored<double> Analytics::Height([] { return (sh() - statusBar() - Bar::Height) / 2; });

const Stored<double> Map::Width([] { return sw() - Inspector::Width; });

const Stored<double> HUD::Width([] { return 0.4 * sw(); });
const Stored<double> HUD::Height([] { return HUD::Width.value(); });
const Stored<QRectF> HUD::Frame(
    [] { return QRectF(sw() / 2 - HUD::Width / 2, sh() / 2 - HUD::Height / 2, HUD::Width, HUD::Height); });

const Stored<double> Modal::MinVerticalInset([] { return 0.03 * sh(); });

QRectF Modal::Frame(double width, double height)
{
    return QRectF(sw() / 2 - width / 2, sh() / 2 - height / 2, width, height);
}

QRectF Modal::KeyboardAdjustedFrame(const QRectF& frame, const QRectF& keyboardFrame)
{
    // Only the keyboard's height is used, as if it sat at the bottom edge. On a screen 1000 high
    // with a 400-point keyboard, 600 remain and the inset is 30: a 700-point modal shrinks to 540
    // at y = 30, while a 300-point one keeps its height at y = 150.
    const double available = sh() - keyboardFrame.height();
    const double height = std::min(frame.height(), available - 2 * Modal::MinVerticalInset);
    return QRectF(frame.x(), available / 2 - height / 2, frame.width(), height);
}

QRectF Modal::BorderFrame::Outer(const QRectF&)
{
    return QRectF(0, 0, 0, 0);
}

QRectF Modal::BorderFrame::Middle(const QRectF&)
{
    return QRectF(0, 0, 0, 0);
}

QRectF Modal::BorderFrame::Inner(const QRectF& modalFrame)
{
    // Half a point is added on each side, so a 500 by 400 modal gets a 501 by 401 border frame.
    return modalFrame.adjusted(-0.5, -0.5, 0.5, 0.5);
}

// Defines the three members that the header's macro of the same name declares, so a new kind needs
// a line in both files. The height comes before the width here, but Modal::Frame() takes the width
// first. The formulas are pasted into the functions and run at first read.
#define VELTMOOR_MODAL_KIND(Kind, heightFormula, widthFormula)                                                         \
    const Stored<double> Modal::Kind::Height([] { return heightFormula; });                                            \
    const Stored<double> Modal::Kind::Width([] { return widthFormula; });                                              \
    const Stored<QRectF> Modal::Kind::Frame([] { return Modal::Frame(Modal::Kind::Width, Modal::Kind::Height); });

// On a screen 1000 by 800 this is 500 wide and 560 high, placed at (250, 120).
VELTMOOR_MODAL_KIND(AddContact, 0.7 * sh(), 0.5 * sw())
VELTMOOR_MODAL_KIND(AddressSearch, 0.7 * sh(), 0.7 * sh()) // square, from the height
VELTMOOR_MODAL_KIND(Calculator, 0.7 * sh(), 0.8 * sw())
VELTMOOR_MODAL_KIND(ContactAgent, 0.4 * sh(), 0.65 * sw())
VELTMOOR_MODAL_KIND(DatePicker, 0.4 * sh(), 0.5 * sw())
VELTMOOR_MODAL_KIND(EditListing, 0.6 * sh(), 0.7 * sw())
VELTMOOR_MODAL_KIND(NewListing, 0.6 * sh(), 0.7 * sw())
VELTMOOR_MODAL_KIND(ReportDetail, 0.6 * sh(), 0.7 * sw())
VELTMOOR_MODAL_KIND(Settings, 0.8 * sh(), 0.5 * sw())
VELTMOOR_MODAL_KIND(Standard, 0.5 * sh(), 0.4 * sw())
VELTMOOR_MODAL_KIND(TextInput, 0.38 * sh(), 0.5 * sw())
VELTMOOR_MODAL_KIND(Search, 0.7 * sh(), 0.38 * sw())
#undef VELTMOOR_MODAL_KIND

} // namespace UIConstants::iPad
