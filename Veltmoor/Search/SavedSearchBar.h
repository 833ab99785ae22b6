#pragma once

#include "platform/ui/View.h"

#include <functional>

class SavedSearchBarDelegate;
namespace platform {
class ImageView;
class Label;
} // namespace platform

// The phone bar's title: the current search's name in capitals, "CHANGED" below it once the search
// differs from its saved state, and a chevron that turns while the search menu moves. A tap runs
// `reloadClosure`.
class SavedSearchBar : public platform::View
{
    Q_OBJECT

public:
    enum class SearchInterfaceState { none, open, closed };

    explicit SavedSearchBar(const QRectF& frame, QWidget* parent = nullptr);
    static SavedSearchBar* loadFromNib(const QRectF& frame) { return new SavedSearchBar(frame); }

    SavedSearchBarDelegate* delegate = nullptr;
    std::function<void()> reloadClosure;
    SearchInterfaceState searchInterfaceState = SearchInterfaceState::none;

    // While `animating`, the bar takes no touches and its chevron points down.
    void animateChevronImage(bool animating);
    void closeDidComplete();
    // The current search now differs from its saved state.
    void searchDidBecomeDirty();
    void setSavedSearchNameTo(const QString& name);
    // Asks the delegate to open the search when online; says the opening failed when offline.
    void requestOpen();
    void requestClose();

    // The name as given; the bar shows it in capitals.
    QString name() const { return m_rawName; }
    QString subtext() const;
    bool isChevronDown() const { return m_chevronDown; }

protected:
    void layoutSubviews() override;

private:
    platform::Label* m_name = nullptr;
    platform::Label* m_subtext = nullptr;
    platform::Label* m_chevron = nullptr;
    QString m_rawName;
    bool m_chevronDown = false;
};
