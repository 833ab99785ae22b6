/*
 * Builds the unit step of the new-listing flow in code, fills its eight text fields from a saved
 * draft, and checks them before letting the flow move on. The fields are handled by position:
 * kinds, fieldTitles(), textFields(), the values copied in autopopulate() and those returned by
 * unitFields() share one order, so a change to one needs the same change in the others. loadView()
 * has to run before layout or population, because it creates the fields. The listing itself
 * belongs to the container, which the feature grid and the two buttons look up when they need it.
 */
#include "Veltmoor/MyListings/NewListingUnitViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/MyListings/NewListingKeyboard.h"
#include "Veltmoor/MyListings/NewListingStepViews.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"

#include <QRegularExpression>

namespace {

constexpr double kPadding = 40;
constexpr double kFieldHeight = 40;
constexpr double kTitleHeight = 18;
constexpr double kRowGap = 18;

// The kind picks both the pattern a text is checked against and the keyboard offered. The patterns
// accept more than the keyboards type, such as "$" and commas in money, because text can also come
// from a stored draft.
enum class FigureKind { text, whole, grouped, bathrooms, money };

// What each field takes, in field order.
constexpr std::array<FigureKind, 8> kinds { FigureKind::text, FigureKind::whole, FigureKind::bathrooms,
    FigureKind::whole, FigureKind::money, FigureKind::grouped, FigureKind::money, FigureKind::money };

// Expects text already trimmed, since the patterns are anchored at both ends and allow no blanks.
bool readsAsNumber(const QString& text, FigureKind kind)
{
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    // Commas are optional, but once used they must split off groups of three: "1250" and "1,250"
    // pass, "12,50" does not.
    static const QRegularExpression grouped(QStringLiteral("^(\\d+|\\d{1,3}(,\\d{3})+)$"));
    // At most one decimal, with a digit on each side of the point: "2" and "2.5" pass, "2.25",
    // "2." and ".5" do not.
    static const QRegularExpression bathrooms(QStringLiteral("^\\d+(\\.\\d)?$"));
    // "$1,250.50" and "1250" pass; "1250.505" fails on its third decimal.
    static const QRegularExpression money(QStringLiteral("^\\$?(\\d+|\\d{1,3}(,\\d{3})+)(\\.\\d{1,2})?$"));
    // An empty figure counts as valid here because every numeric pattern demands at least one
    // digit and would reject it.
    if (text.isEmpty())
        return true;
    switch (kind) {
    case FigureKind::text:
        return true;
    case FigureKind::whole:
        return whole.match(text).hasMatch();
    case FigureKind::grouped:
        return grouped.match(text).hasMatch();
    case FigureKind::bathrooms:
        return bathrooms.match(text).hasMatch();
    case FigureKind::money:
        return money.match(text).hasMatch();
    }
    return false;
}

// A figure's keyboard types only what the figure can hold: digits (dollars are whole, as the tiles show
// them), and one decimal separator for the half baths. The numbers-and-punctuation keyboard has letters.
platform::KeyboardType keyboardFor(FigureKind kind)
{
    switch (kind) {
    case FigureKind::text:
        return platform::KeyboardType::standard;
    case FigureKind::whole:
    case FigureKind::grouped:
    case FigureKind::money:
        return platform::KeyboardType::numberPad;
    case FigureKind::bathrooms:
        return platform::KeyboardType::decimalPad;
    }
    return platform::KeyboardType::standard;
}

} // namespace

NewListingUnitViewController::NewListingUnitViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , m_featureGrid(Constants::Features::Unit(), [this]() -> std::shared_ptr<Listing> {
        // The container is looked up at each call, not captured, because this controller is still
        // being constructed when the lambda is made. Outside a flow the grid gets a null listing.
        NewListingContainerViewController* flow = container();
        return flow ? flow->newListing : nullptr;
    })
{
}

NewListingContainerViewController* NewListingUnitViewController::container() const
{
    return NewListingStepViews::containerOf(this);
}

const std::array<QString, 8>& NewListingUnitViewController::fieldTitles()
{
    static const std::array<QString, 8> titles { QStringLiteral("UNIT"), QStringLiteral("BEDROOMS"),
        QStringLiteral("BATHROOMS"), QStringLiteral("ROOMS"), QStringLiteral("ASKING PRICE"), QStringLiteral("SQ FT"),
        QStringLiteral("MONTHLIES"), QStringLiteral("TAXES") };
    return titles;
}

std::array<platform::TextField*, 8> NewListingUnitViewController::textFields() const
{
    // The pointers are null until loadView() has made the fields, so callers that may run earlier
    // must check them.
    return { textA1, textA2, textA3, textA4, textB1, textB2, textB3, textB4 };
}

void NewListingUnitViewController::loadView()
{
    platform::View* root = NewListingStepViews::makeRoot();
    NewListingStepViews::addTitle(root, QStringLiteral("stepTitle"), QStringLiteral("UNIT"));
    // Addresses of the members are needed here, because textFields() returns copies that could not
    // be assigned through.
    QPointer<platform::TextField>* fields[] = { &textA1, &textA2, &textA3, &textA4, &textB1, &textB2, &textB3, &textB4 };
    for (size_t i = 0; i < 8; ++i) {
        m_titles[i] = new platform::Label(root);
        m_titles[i]->setText(fieldTitles()[i]);
        m_titles[i]->setFont(UIFont::regularFont(12));
        m_titles[i]->setTextColor(QColor(0x77, 0x77, 0x77));
        auto* field = new platform::TextField(root);
        field->setObjectName(fieldTitles()[i]);
        field->setFont(UIFont::regularFont(17));
        field->setKeyboardType(keyboardFor(kinds[i]));
        *fields[i] = field;
        // The line is a child of its field, so its frame is set in the field's own coordinates and
        // it moves along with the field.
        m_underlines[i] = new platform::View(field);
        m_underlines[i]->setBackgroundColor(Qt::lightGray);
    }
    NewListingStepViews::addFeatureGrid(root, m_featureGrid);
    m_backButton = NewListingStepViews::addButton(
        root, QStringLiteral("BACK"), this, &NewListingUnitViewController::backButtonTapped);
    m_nextButton = NewListingStepViews::addButton(
        root, QStringLiteral("NEXT"), this, &NewListingUnitViewController::nextButtonTapped);
    setView(root);
}

void NewListingUnitViewController::viewDidLoad()
{
    setDisableConnectivityIndicator(true);
    VeltmoorViewController::viewDidLoad();
    configureNotifications();
    configureTextFields();
    configureFeatureSelectionCollectionView();
}

void NewListingUnitViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    platform::View* root = view();
    if (!root)
        return;
    const QRectF bounds = root->bounds();
    const double width = bounds.width() - 2 * kPadding;
    NewListingStepViews::layoutTitle(root, QStringLiteral("stepTitle"), QRectF(kPadding, 20, width, 24));
    // Two rows of four: A1–A4 above B1–B4.
    const double gap = 24;
    // Three gaps separate four columns. With bounds 1024 wide, width is 944 and each field gets
    // (944 - 72) / 4 = 218.
    const double fieldWidth = (width - 3 * gap) / 4;
    const std::array<platform::TextField*, 8> fields = textFields();
    for (size_t i = 0; i < 8; ++i) {
        // The remainder gives the column and the quotient the row. In that example field 5 (SQ FT)
        // is in column 1 of row 1: x = 40 + 242 = 282, y = 56 + 76 = 132.
        const double x = kPadding + double(i % 4) * (fieldWidth + gap);
        const double y = 56 + double(i / 4) * (kTitleHeight + kFieldHeight + kRowGap);
        m_titles[i]->setFrame(QRectF(x, y, fieldWidth, kTitleHeight));
        fields[i]->setFrame(QRectF(x, y + kTitleHeight, fieldWidth, kFieldHeight));
        // A hairline along the bottom, 3 points in on the left and 7 on the right.
        m_underlines[i]->setFrame(QRectF(3, kFieldHeight - 0.5, std::max(0.0, fieldWidth - 10), 0.5));
    }
    const double gridTop = 56 + 2 * (kTitleHeight + kFieldHeight + kRowGap) + 8;
    const double buttonsTop = bounds.height() - 64;
    // The grid takes what is left between the fields and the buttons, 8 points clear of the
    // buttons; on a short view the height stops at zero instead of going negative.
    m_featureGrid.collectionView()->setFrame(QRectF(kPadding, gridTop, width, std::max(0.0, buttonsTop - gridTop - 8)));
    m_backButton->setFrame(QRectF(kPadding, buttonsTop, 120, 44));
    m_nextButton->setFrame(QRectF(bounds.width() - kPadding - 120, buttonsTop, 120, 44));
}

void NewListingUnitViewController::configureTextFields()
{
    for (platform::TextField* field : textFields())
        field->setDelegate(this);
}

void NewListingUnitViewController::configureFeatureSelectionCollectionView()
{
    // The grid was laid out and filled when the view was made.
}

void NewListingUnitViewController::configureNotifications()
{
    m_keyboardObserver = NewListingStepViews::observeKeyboard(this);
}

void NewListingUnitViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    NewListingKeyboard::keyboardWillChangeFrame(view(), userInfo);
}

void NewListingUnitViewController::textFieldDidEndEditing(platform::TextField* textField, platform::TextFieldDelegate::EndReason)
{
    textField->layoutIfNeeded();
}

// A field that does not exist yet reads as an empty string, so this can be called before the view
// is loaded. The values are returned by position.
ListingDraft::Unit NewListingUnitViewController::unitFields() const
{
    const auto text = [](const QPointer<platform::TextField>& field) {
        return field ? field->text().trimmed() : QString();
    };
    return { text(textA1), text(textA2), text(textA3), text(textA4), text(textB1), text(textB2), text(textB3),
        text(textB4) };
}

std::optional<QString> NewListingUnitViewController::fieldThatIsNotANumber() const
{
    const std::array<platform::TextField*, 8> fields = textFields();
    for (size_t i = 0; i < 8; ++i) {
        // Trimmed just as in unitFields(), so the text judged is the text handed out.
        if (fields[i] && !readsAsNumber(fields[i]->text().trimmed(), kinds[i]))
            return fieldTitles()[i];
    }
    return std::nullopt;
}

void NewListingUnitViewController::autopopulate(const std::shared_ptr<Listing>& forListing)
{
    // A listing already copied in is not copied again, which keeps what the user has typed since.
    // One without a saved draft is not remembered, so a later call can still fill the fields once
    // it has a draft. The grid reloads either way.
    if (!forListing || forListing.get() == m_populatedFrom || !forListing->savedDraft) {
        if (platform::CollectionView* grid = m_featureGrid.collectionView())
            grid->reloadData();
        return;
    }
    // Kept only to compare identity; it is never dereferenced and does not keep the listing alive.
    m_populatedFrom = forListing.get();
    const ListingDraft::Unit& unit = forListing->savedDraft->unit;
    const QString values[] = { unit.unit, unit.numBedrooms, unit.numBaths, unit.numRooms, unit.listingPrice, unit.sqft,
        unit.monthlyPayment, unit.realEstateTax };
    const std::array<platform::TextField*, 8> fields = textFields();
    for (size_t i = 0; i < 8; ++i)
        fields[i]->setText(values[i]);
    if (platform::CollectionView* grid = m_featureGrid.collectionView())
        grid->reloadData();
}

void NewListingUnitViewController::nextButtonTapped(QObject*)
{
    NewListingContainerViewController* flow = container();
    if (!flow)
        return;
    // Every figure may stay empty, but one that is no number (a draft stored so before) is named here,
    // where it can be put right, and not only when the draft is saved.
    if (const std::optional<QString> field = fieldThatIsNotANumber()) {
        platform::ViewController* presenter = this;
        // Over what is shown now; an alert on its way out takes nothing with it.
        while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
            presenter = presenter->presentedViewController();
        // The title names the first failing field, for example "BATHROOMS MUST BE A NUMBER", and
        // the flow stays on this step.
        presenter->present(
            Constants::Alert(*field + QStringLiteral(" MUST BE A NUMBER"), QString(), QStringLiteral("OK")), true);
        return;
    }
    flow->displayNext();
}

void NewListingUnitViewController::backButtonTapped(QObject*)
{
    if (NewListingContainerViewController* flow = container())
        flow->displayPrevious();
}
