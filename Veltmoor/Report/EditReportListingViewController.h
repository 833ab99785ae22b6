#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "VeltmoorDataModel/Form.h"
#include "VeltmoorUI/TextInputView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/DrawerView.h"

#include <QJsonObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class PhotoPreviewView;
class PhotosEditView;
namespace platform {
class BarButtonItem;
class Label;
class NavigationBar;
class NavigationItem;
class ScrollView;
} // namespace platform

// One listing of a report in three blocks under its address: the description, and strips of the
// chosen photos and floor plans, which are chosen and ordered in a grid in a bottom drawer. The
// blocks, their titles and limits come from a listing-edit form of exactly those three elements;
// the values from the listing. The editor works on copies of the listing's photo records and on
// its own description: Done hands the description and both photo lists back and closes, Close
// closes and hands nothing back.
class EditReportListingViewController : public VeltmoorViewController,
                                        public TextInputViewDelegate,
                                        public platform::DrawerViewDelegate
{
    Q_OBJECT

public:
    enum class PhotoType { photo, floorplan };

    explicit EditReportListingViewController(QObject* parent = nullptr);
    ~EditReportListingViewController() override;

    // Whether a listing-edit form is one this editor shows: a description text, then a photo and
    // a floor-plan selector. Other forms open in the show-sheet editor.
    static bool isListingEditorForm(const Form& form);

    // Outlets of the scene.
    QPointer<platform::NavigationBar> nvgBar;
    QPointer<platform::NavigationItem> nvgItem;
    QPointer<platform::BarButtonItem> closeBarButton;
    QPointer<platform::BarButtonItem> doneBarButton;
    QPointer<platform::Label> addressLabel;
    QPointer<platform::View> addressContainerView;
    QPointer<TextInputView> descriptionTextInputView;
    QPointer<PhotoPreviewView> photosPreviewView;
    QPointer<PhotoPreviewView> floorplanPhotosPreviewView;
    QPointer<platform::View> photosContainerView;
    QPointer<platform::ScrollView> scrollView;

    // Set by the caller before the screen loads.
    std::optional<Form> listingEdit;
    std::optional<Entity> entity;
    // Done: first the description under its listing key (when the key is known), then both photo
    // lists whole, chosen or not, in the order the user left them.
    std::function<void(const QJsonObject&)> updateProperty;
    std::function<void(const DMPhotoList& photos, const DMPhotoList& floorplans)> updateImages;

    // The editor's copies.
    DMPhotoList photos;
    DMPhotoList floorplans;
    int maxPhotoCount = 0;
    int maxFloorplanCount = 0;
    // Lists without a chosen record get their first ones chosen until the grid is first opened.
    bool showPreSelectedPhotos = true;
    QPointer<PhotosEditView> selectPhotosView;
    std::optional<QRectF> keyboardFrame;

    const QString& description() const { return m_description; }
    const std::optional<QString>& descriptionKey() const { return m_descriptionKey; }

    void setupData();
    void setupSubview();
    void closeBarItemTouched();
    void doneBarItemTouched();

    // ---- Photo and floor-plan choice
    // The chosen records; with a maximum, a list without any gets its first `max` chosen.
    static DMPhotoList selectedImages(const DMPhotoList& list, std::optional<int> max);
    DMPhotoList selectedPhotos();
    DMPhotoList selectedFloorplanPhotos();
    DMPhotoList& images(PhotoType type);
    int maxCount(PhotoType type) const;
    DMPhotoList selectedImages(PhotoType type);
    PhotoPreviewView* previewView(PhotoType type) const;
    void setupphotosPreviewView(PhotoPreviewView* view, const Element& element);
    void reloadPhotosPreviewViewData(PhotoType type);
    void reloadData();
    void editPhotos(PhotoType type);
    // A tap on the grid: chooses or un-chooses the record unless that would choose more than the
    // maximum. Whether anything changed.
    bool selectImage(int index, PhotoType type);
    void moveImage(int from, int to, PhotoType type);
    // The grid's 1-based position label of the record at `index`; none for an unchosen one.
    std::optional<QString> indexLabel(int index, PhotoType type);
    platform::DrawerView* drawerView();

    // ---- Keyboard
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    // Resizes the description to fill the room above the keyboard on a phone; the rectangle to
    // scroll into view (zero on a tablet), or none for any view but the description's text.
    std::optional<QRectF> calculateTextViewVisibleFrame(QWidget* view, const std::optional<QRectF>& keyboardFrame);
    void updateScrollViewBottomInset();
    void animateTextInputView(TextInputView* view, double height);

    // ---- Description editor
    QStringList tags(TextInputView*) override { return {}; }
    void textInputViewIsEntering(TextInputView* view, const QString& text) override;
    void textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text) override;
    void textInputViewRemoveTagAtRow(TextInputView*, int) override { }
    bool textInputViewShouldBeginEditing(TextInputView* view, QWidget* input) override;

    // ---- Drawer
    void drawerWillTransition(platform::DrawerView*, platform::DrawerPosition from, platform::DrawerPosition to) override;
    void drawerDidTransition(platform::DrawerView*, platform::DrawerPosition to) override;
    void drawerWillBeginDragging(platform::DrawerView*) override;
    void drawerWillEndDragging(platform::DrawerView*) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void dismissVC();
    void setupDrawerView();
    void setupPhotosEditView(PhotoType type);
    void layoutContent();

    QString m_description;
    std::optional<QString> m_descriptionKey;
    std::optional<QString> m_address;
    // The description block's height: its title bar and its text.
    double m_descriptionHeight = TextInputView::defaultHeight + 60;
    QPointer<platform::DrawerView> m_drawerView;
    platform::ObserverToken m_keyboardShowObserver;
    platform::ObserverToken m_keyboardHideObserver;
};
