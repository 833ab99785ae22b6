#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "VeltmoorDataModel/Element.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/DrawerView.h"
#include "platform/ui/TableView.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class BaseReportTableViewCell;
class DatePickerViewController;
class InputTextView;
class MultiSelectionTableViewCell;
class PhotoPreviewTableViewCell;
class PhotoPreviewView;
class PhotosEditView;
class SegmentedControlTableViewCell;
class SlideWithSelectionTableViewCell;
class TextFieldTableViewCell;
class TextInputTableViewCell;
class TimePickerViewController;
namespace platform {
class TextField;
}

// The base of every report form screen: the form's elements as rows of one table, one element a
// row, each in the report cell of its kind; the keyboard kept clear of the table; and a drawer
// from the bottom in which long texts and photo choices are edited. Subclasses fill `elements`,
// lay the table out (setupSubview()) and react to every edit in reload().
//
// Elements are values: a row works on a copy and hands it back through updateElement(), which
// replaces the element it was copied from. The rows of each element kind are set up in their own
// source file (BaseReportViewController*.cpp).
class BaseReportViewController : public VeltmoorViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public platform::DrawerViewDelegate
{
    Q_OBJECT

public:
    static inline const QString invalidEmailMessage = QStringLiteral("Please enter a valid e-mail address.");
    // How a time element stores its value, and a date element.
    static inline const QString timeFormat = QStringLiteral("h:mm a");
    static inline const QString dateFormat = QStringLiteral("MM/dd/yyyy");
    // What the row of a required photo choice says when the listing has no photos to offer.
    static QString noPhotosText(const Element& element);
    // What a required photo choice with photos to offer and none chosen says in its row: what holds Next back.
    static QString choosePhotoText(const Element& element);

    explicit BaseReportViewController(QObject* parent = nullptr);
    ~BaseReportViewController() override;

    QList<Element> elements;
    // The photo grid the photo editor last put in the drawer.
    QPointer<PhotosEditView> photosEditView;
    // The last keyboard end frame, in the root view's coordinates.
    std::optional<QRectF> keyboardFrame;

    platform::TableView* tableView();
    platform::DrawerView* drawerView();

    // Puts the table in the root view and sets it up; subclasses lay it out and call registerCell().
    virtual void setupSubview();
    void registerCell();
    // Called after every change written back; the subclass's say on the form as a whole.
    virtual void reload() { }
    // Replaces the element equal to `element` (the one it was copied from); an element no longer
    // listed replaces nothing. Then reload().
    void updateElement(const Element& element);
    bool areElementsValid() const;

    QSizeF multiSelectionCollectionViewCellSize(const QStringList& selectionLabels);
    // The keyboard's end frame in the root view's coordinates; none without one.
    std::optional<QRectF> keyboardHeight(const platform::Notification& notification);
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    // Empties the drawer for an editor and resets its settings.
    void setupDrawerView();
    // Pins an editor to the drawer, clear of the status bar that the open drawer reaches: opening
    // takes the navigation bar away, and the screen's view goes up to the top of the screen.
    void pinToDrawer(QWidget* editor);

    // ---- Table
    int numberOfSections(platform::TableView*) override { return 1; }
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;

    // ---- Drawer
    void drawerWillTransition(platform::DrawerView*, platform::DrawerPosition from, platform::DrawerPosition to) override;

    // ---- Boolean, choice, one-line text, date, time and sub-selection rows
    void setupCell(BaseReportTableViewCell* cell, const QString& title, bool showSeparatorLine);
    void setupCell(TextFieldTableViewCell* cell, const QString& title, bool showSeparatorLine,
        const std::optional<QString>& text, const std::optional<QString>& placeholder);
    SegmentedControlTableViewCell* setupSegmentedControlCell(platform::TableView* table, const platform::IndexPath& path);
    MultiSelectionTableViewCell* setupMultiSelectionCell(platform::TableView* table, const platform::IndexPath& path);
    platform::TableViewCell* setupTextCell(platform::TableView* table, const platform::IndexPath& path);
    TextFieldTableViewCell* setupTextFieldCell(platform::TableView* table, const platform::IndexPath& path);
    void setupTextField(platform::TextField* field, const Element& element);
    bool shouldEnableTextFieldEditing(const Element& element) const;
    // Applies a proposed text of a one-line field; the answer says whether the field takes the
    // change as typed.
    bool enteredText(
        const QString& text, platform::TextField* field, const platform::IndexPath& path, const Element& element);
    void presentDatePickerVC(const Element& element, const platform::IndexPath& path);
    void presentTimePickerVC(const Element& element, const platform::IndexPath& path);
    SlideWithSelectionTableViewCell* setupSlideWithSelectionTableViewCell(
        platform::TableView* table, const platform::IndexPath& path);
    // "(chosen/max)".
    QString layoutCountLabelText(const Element& element) const;
    // The main option a choice with sub-options shows: the chosen one, or the first while none is
    // chosen (the slider stands on it); its sub-options are the ones the row offers.
    static int shownMainOption(const Element& element);

    // ---- Recipient, one-line and long text rows, and the drawer text editor
    TextInputTableViewCell* setupTextInputTableViewCell(platform::TableView* table, const platform::IndexPath& path);
    virtual void editText(const platform::IndexPath& path);

    // ---- Photo rows and the drawer photo grid
    PhotoPreviewTableViewCell* setupPhotoPreviewTableViewCell(platform::TableView* table, const platform::IndexPath& path);
    void setupphotosPreviewView(PhotoPreviewView* preview, const platform::IndexPath& path);
    virtual void presentPhotosEditDrawerView(const platform::IndexPath& path);
    // Chooses or un-chooses the photo at `index` unless that would choose more than `max`; writes
    // the element back when it changed. The photo at `index`, or none for an index outside.
    std::shared_ptr<DMPhoto> selectImage(int index, Element& element);
    void moveImage(int from, int to, Element& element);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The element at the row, when there is one.
    std::optional<Element> elementAt(const platform::IndexPath& path) const;
    // Rows whose cell is not the class its kind needs show empty: a fault of the screen's
    // registration, written to the debug log.
    static void reportWrongCell(const QString& identifier, const platform::IndexPath& path);
    // The row's cell of the class its kind needs, or none (reported, the other cell let go).
    template<class Cell> static Cell* dequeueRow(platform::TableView* table, const platform::IndexPath& path)
    {
        const QString identifier = ReusableView::defaultReuseIdentifier<Cell>();
        platform::TableViewCell* dequeued = table->dequeueReusableCell(identifier, path);
        auto* cell = dynamic_cast<Cell*>(dequeued);
        if (!cell) {
            reportWrongCell(identifier, path);
            if (dequeued)
                dequeued->deleteLater();
        }
        return cell;
    }
    void reloadRow(const platform::IndexPath& path);
    // Shows a picker as the form shows pickers: presented in its own navigation stack on the
    // phone, pushed on the tablet.
    void showPicker(platform::ViewController* picker);
    // Whether a picker opened from this form is still shown.
    bool isShowingPicker() const;
    // Opens the drawer when closed and closes it when open.
    void toggleDrawer();

private:
    void setupTextEditView(const platform::IndexPath& path);
    void setupPhotosEditView(const platform::IndexPath& path);

    // The measured height of a long text row at a width. A reload asks every row's height, and
    // laying out a long text is by far the costliest of them; an unchanged text at an unchanged
    // width keeps its height. The key holds the text itself, so an edit measures anew.
    qreal multiLineTextHeight(const QString& text, double width);

    struct TextHeightKey
    {
        double width = 0;
        QString text;
        friend bool operator==(const TextHeightKey&, const TextHeightKey&) = default;
        friend size_t qHash(const TextHeightKey& key, size_t seed = 0) { return qHashMulti(seed, key.width, key.text); }
    };
    QHash<TextHeightKey, qreal> m_textHeights;
    // The font the cached heights were measured in; another font empties the cache.
    QString m_textHeightsFont;

    QPointer<platform::TableView> m_tableView;
    QPointer<platform::DrawerView> m_drawerView;
    platform::ObserverToken m_keyboardShowObserver;
    platform::ObserverToken m_keyboardHideObserver;
};
