#pragma once

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagsViewModel.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "VeltmoorUI/TextInputView.h"
#include "platform/core/Error.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class BarButtonItem;
class Label;
} // namespace platform

// The editor of one of the user's tags: its name, its alert (Off/On), how many items carry it, the
// client it is shared with, a copy under a new name and deletion. It changes nothing of its opener's
// lists itself: outcomes go out through the three closures.
class EditTagTableViewController : public platform::ViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public TextInputViewDelegate,
                                   public SlideSelectionViewDeleage,
                                   public TextInputViewControllerDelegate
{
    Q_OBJECT

public:
    static constexpr double clientRowHeight = 62;
    static constexpr double rowHeight = 54;
    static constexpr double nameRowHeight = 80;
    static constexpr double alertRowHeight = 62;

    explicit EditTagTableViewController(QObject* parent = nullptr);
    ~EditTagTableViewController() override;

    // ---- Set by the opener before the view loads
    // The working copy the screen edits.
    std::optional<Tag> tag;
    std::function<void(const Tag&)> deleteTagClosure;
    std::function<void(const Tag&)> duplicateTagClosure;
    std::function<void()> willDismissVCClosure;

    // ---- The rows
    QPointer<platform::TableView> tableView;
    QPointer<TextInputView> textInputView;
    QPointer<SlideSelectionView> slideSelector;
    QPointer<platform::Label> numOfTagItemsLabel;
    QPointer<platform::Label> clientLabel;
    QPointer<platform::TableViewCell> nameTableViewCell;
    QPointer<platform::TableViewCell> alertTableViewCell;
    QPointer<platform::TableViewCell> countTableViewCell;
    QPointer<platform::TableViewCell> clientTableViewCell;
    QPointer<platform::TableViewCell> duplicateTableViewCell;
    QPointer<platform::TableViewCell> deleteTableViewCell;

    bool isTagModified() const { return m_isTagModified; }
    void setIsTagModified(bool modified);
    // The duplicate-name input while it is on screen.
    QPointer<TextInputViewController> textInputScreen;
    TagsViewModel* viewModel();
    platform::BarButtonItem* backBarItem();
    platform::BarButtonItem* saveBarItem();
    std::optional<Tag> originalTag() const { return m_originalTag; }

    void backButtonTouched();
    void saveButtonTouched();
    void showSaveButton(bool show);
    void enableBarItems(bool enable);
    void promptSave();
    void dismissVC();
    void saveTag();
    // Opens the input for the copy's name, holding `name` when given (after a refused copy).
    void promptDuplicateTagName(const std::optional<QString>& name = std::nullopt);
    void duplicateTag(const QString& name);
    void deleteTag();
    void removeTextInputViewController();

    // ---- Table
    int numberOfSections(platform::TableView*) override { return 1; }
    int numberOfRows(platform::TableView*, int) override { return 6; }
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;

    // ---- TextInputViewDelegate
    QStringList tags(TextInputView*) override { return {}; }
    void textInputViewIsEntering(TextInputView*, const QString& text) override;
    void textInputViewDidReturn(TextInputView*) override;
    void textInputViewRemoveTagAtRow(TextInputView*, int) override { }
    bool textInputViewShouldBeginEditing(TextInputView*, QWidget*) override { return true; }

    // ---- SlideSelectionViewDeleage
    void slideSelectionView(SlideSelectionView* view, int didSelect) override;

    // ---- TextInputViewControllerDelegate
    void textInputViewControllerCancelButtonTapped(TextInputViewController* controller) override;
    void textInputViewController(
        TextInputViewController* controller, const QString& title, const std::optional<QString>& description) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void setupSubview();
    platform::TableViewCell* makeRow(const QString& accessibility);
    // The refusal of a name the user already has, or the connection alert; `then` runs on "Ok".
    void presentFailure(const platform::Error& error, const QString& name, std::function<void()> then = {});
    void resignFirstResponder();

    std::optional<Tag> m_originalTag;
    bool m_isTagModified = false;
    std::unique_ptr<TagsViewModel> m_viewModel;
    QPointer<platform::BarButtonItem> m_backBarItem;
    QPointer<platform::BarButtonItem> m_saveBarItem;
};
