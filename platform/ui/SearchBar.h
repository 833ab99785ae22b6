/*
 * Declares a search bar view and the delegate interface through which its owner permits editing
 * and hears of typing, searching, cancelling and the results list. The bar wraps a TextField and
 * two buttons that exist for its whole life; showing a button only changes a flag, its visibility
 * and the layout. It listens to the field through a private base class, so the field's callbacks
 * are not part of its public interface.
 */
#pragma once

#include "platform/core/AttributedString.h"
#include "platform/ui/Delegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace platform {

class Button;
class SearchBar;

// Each method has a default body, so a delegate overrides only what it needs. The defaults of the
// three should... questions answer true, which is also what the bar assumes when it has no
// delegate.
class SearchBarDelegate : public Delegate
{
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar*) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar*) { }
    virtual bool searchBarShouldEndEditing(SearchBar*) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar*) { }
    // Asked before an edit is applied; false refuses it. `range` is the stretch of the present
    // text that `replacement` would take the place of.
    virtual bool searchBarShouldChangeText(SearchBar*, TextRange /*range*/, const QString& /*replacement*/)
    {
        return true;
    }
    virtual void searchBarTextDidChange(SearchBar*, const QString& /*text*/) { }
    virtual void searchBarSearchButtonClicked(SearchBar*) { }
    virtual void searchBarCancelButtonClicked(SearchBar*) { }
    virtual void searchBarResultsListButtonClicked(SearchBar*) { }
};

// A search field with a magnifier, an optional results-list button inside it and an optional cancel button
// beside it (its title can be changed). The return key is the search button.
class SearchBar : public View, private TextFieldDelegate
{
    Q_OBJECT

public:
    explicit SearchBar(QWidget* parent = nullptr);
    ~SearchBar() override;

    // Text attributes every search field made afterwards starts with (the app-wide look).
    static TextAttributes& defaultTextAttributes();

    // Gives direct access to the field for settings the bar does not forward. The bar must stay
    // the field's delegate, or the SearchBarDelegate no longer hears of editing or the return key.
    TextField* searchTextField() const { return m_field; }
    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    SearchBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    bool showsCancelButton() const { return m_showsCancel; }
    // `animated` has no effect; the change is immediate.
    void setShowsCancelButton(bool shows, bool animated = false);
    Button* cancelButton() const { return m_cancel; }
    QString cancelButtonTitle() const;
    void setCancelButtonTitle(const QString& title);
    bool showsSearchResultsButton() const { return m_showsResults; }
    void setShowsSearchResultsButton(bool shows);
    bool isSearchResultsButtonSelected() const;
    void setSearchResultsButtonSelected(bool selected);
    Button* searchResultsButton() const { return m_results; }
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);

    bool becomeFirstResponder() { return m_field->becomeFirstResponder(); }
    bool resignFirstResponder() { return m_field->resignFirstResponder(); }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

    // The fixed height reported by both size methods, whatever height is offered.
    static constexpr double barHeight = 56;

Q_SIGNALS:
    // Emitted after the delegate's searchBarTextDidChange, and not at all if that call destroyed
    // the bar.
    void textChanged(const QString& text);

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    bool textFieldShouldBeginEditing(TextField*) override;
    void textFieldDidBeginEditing(TextField*) override;
    bool textFieldShouldEndEditing(TextField*) override;
    void textFieldDidEndEditing(TextField*, EndReason) override;
    bool textFieldShouldChangeCharacters(TextField*, TextRange range, const QString& replacement) override;
    bool textFieldShouldReturn(TextField*) override;

    // The three widgets are created in the constructor and owned through Qt's parent and child
    // tree, so they are never deleted by hand.
    TextField* m_field = nullptr;
    Button* m_cancel = nullptr;
    Button* m_results = nullptr;
    DelegateRef<SearchBarDelegate> m_delegate;
    bool m_showsCancel = false;
    bool m_showsResults = false;
    QColor m_barTint;
};

} // namespace platform
