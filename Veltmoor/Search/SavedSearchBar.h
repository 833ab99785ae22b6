#pragma once

#include "Veltmoor/Views/WeakDelegate.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>

class SavedSearchBarDelegate;
namespace platform {
class ImageView;
class Label;
} // namespace platform

// The title of the results screens: the current search's name in capitals and, below it, whether the
// search is saved ("TAP TO EDIT OR SAVE"), changed since ("UNSAVED") or being edited ("TAP TO SAVE
// CHANGES"), with a chevron that turns while the search menu moves. A tap runs `reloadClosure`. The
// saved state itself lives in the search manager; the bar reads and writes it there.
class SavedSearchBar : public platform::View
{
    Q_OBJECT

public:
    // Whether the search interface (the search form) is shown over the results.
    class SearchInterfaceState
    {
    public:
        enum Value { none, open, closed };
        constexpr SearchInterfaceState(Value value = closed)
            : m_value(value)
        {
        }
        constexpr operator Value() const { return m_value; }
        // open and closed swap; none stays none.
        void toggle()
        {
            if (m_value == open)
                m_value = closed;
            else if (m_value == closed)
                m_value = open;
        }

    private:
        Value m_value;
    };

    static inline const QString CleanStateText = QStringLiteral("TAP TO EDIT OR SAVE");
    static inline const QString DirtyStateText = QStringLiteral("UNSAVED");
    static inline const QString SearchInterfaceStateText = QStringLiteral("TAP TO SAVE CHANGES");
    // Each half of a status-line change: fading out, then in with the new text.
    static constexpr double statusFadeSeconds = 0.15;

    // The one way a bar is made: from its layout, closed, with its tap recogniser.
    static SavedSearchBar* loadFromNib(const QRectF& frame);
    explicit SavedSearchBar(const QRectF& frame = {}, QWidget* parent = nullptr);

    SearchInterfaceState searchInterfaceState = SearchInterfaceState::closed;
    WeakDelegate<SavedSearchBarDelegate> delegate;
    // Outlets, filled by the layout.
    QPointer<platform::ImageView> chevronDownImgView;
    QPointer<platform::View> backgroundFill;
    QPointer<platform::Label> savedSearchName;
    QPointer<platform::Label> subtext;
    std::function<void()> reloadClosure;

    // The tap recogniser's action.
    void shouldToggleState();
    // Cross-fades the chevron to another image.
    void updateImageView(const QImage& image);
    // True when a search-menu animation starts (taps are ignored and the chevron turns half a turn),
    // false when it has ended.
    void animateChevronImage(bool animating);
    // Asks the host to end the search interface through its save prompt.
    void requestClose();
    // The search interface has closed.
    void closeDidComplete();
    // Asks the host to open the search interface when a fresh reachability reading says online;
    // tells it that opening failed otherwise, or when it could not open.
    void open();
    void setSavedSearchNameTo(const QString& name);
    // Writes the status line at once, in capitals, in its present colour.
    void setSubtextTo(const QString& text);
    // The status line while the search interface is open on the phone.
    void beginSearchInterfaceState();
    // The current search changed: it is dirty, and the status line says so once.
    void searchDidBecomeDirty();
    // The status line for the current search's saved state.
    void endSearchInterfaceState();

    // The name as last given (the bar shows it in capitals).
    QString name() const { return m_rawName; }
    // The status line's text and colour as they stand (mid-change: the text it is changing to).
    QString statusText() const;
    QColor statusColor() const;

    // The layout "SavedSearchBar".
    static void registerNib();

protected:
    void layoutSubviews() override;

private:
    void transitionStatus(const QString& text, const QColor& color);
    // The status line for the search manager's saved state, as it changes.
    void followSavedState();
    void showDirty();
    // The name on one line, shrunk as far as 0.6 of its size; one longer still on two lines at that size,
    // cut only where two lines cannot hold it.
    void fitName();

    QString m_rawName;
    // What the status line shows once its fade ends.
    QString m_targetStatusText;
    QColor m_targetStatusColor;
    platform::ObserverToken m_savedStateObserver;
};
