/*
 * Declares the text-search row together with the delegate interface through which it reports its
 * changes. The cell is itself the listener of its text field and its selector, and it passes on
 * what they say through `delegate`.
 */
#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "platform/ui/TextField.h"

class TextSearchTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~TextSearchTableViewCellDelegate() = default;
    // Called for a tap on the selector, and also from setUpAppearance when the model holds a
    // choice, so an implementation must cope with a value it already has.
    virtual void textSearchCellDidSetTextSearchAllWords(bool allWords) = 0;
    // Receives the whole text after the edit, already cut to MaximumQueryLength, and not just the
    // typed piece.
    virtual void textSearchCellDidUpdateText(const QString& text) = 0;
    virtual void textSearchCellWillBeginEditing() = 0;
};

// The text-search row: the search terms and whether all or any of them must be found.
class TextSearchTableViewCell : public BaseSearchTableViewCell,
                                public BaseSearchTableViewCellViewSource,
                                public SlideSelectionViewDeleage,
                                public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    // Longer terms are cut to this many characters, typed or pasted.
    static constexpr int MaximumQueryLength = 200;

    explicit TextSearchTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    // May be unset: the cell tests it before each call and drops the event when there is none.
    platform::DelegateRef<TextSearchTableViewCellDelegate> delegate;
    // The order is part of the logic: the cell reads index 1 as "all" and anything else as "any".
    // Swapping the texts would reverse the meaning of a choice.
    QStringList selections { QStringLiteral("Any of these terms"), QStringLiteral("All of these terms") };
    platform::TextField* searchTermsBar() const { return m_searchTermsBar; }
    SlideSelectionView* slideSelector() const { return m_slideSelector; }

    void setUpAppearance(const SearchModel& searchModel);

    platform::View* getContainerView() override { return m_bgView; }
    std::optional<int> getBottomPadding() override { return 20; }

    void slideSelectionView(SlideSelectionView* view, int didSelect) override;
    void textFieldDidBeginEditing(platform::TextField* textField) override;
    bool textFieldShouldReturn(platform::TextField* textField) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* textField, platform::TextRange range, const QString& replacement) override;

protected:
    void layoutSubviews() override;

private:
    // The background view holds the other two controls, so their frames are in its coordinates.
    // The constructor creates all three.
    platform::View* m_bgView = nullptr;
    platform::TextField* m_searchTermsBar = nullptr;
    SlideSelectionView* m_slideSelector = nullptr;
};
