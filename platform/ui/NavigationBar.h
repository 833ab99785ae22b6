#pragma once

#include "platform/ui/Appearance.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QList>
#include <QPointer>

#include <functional>

namespace platform {

class BarButtonItem;
class NavigationItem;

// The bar at the top of a navigation stack: a 44-point row under the status bar with the
// back button (or left buttons), the title (or title view) centred, and right buttons. Its
// look starts from the Appearance settings at the time it is made.
class NavigationBar : public View
{
    Q_OBJECT
public:
    static constexpr double barHeight = 44;

    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    // Shows `top`; `previous` is the item below it, whose title the back button carries.
    void setItems(NavigationItem* top, NavigationItem* previous);
    NavigationItem* topItem() const { return m_top; }
    NavigationItem* backItem() const { return m_previous; }

    // Space above the 44-point row that the bar's background fills (the status bar's).
    double contentTopInset() const { return m_topInset; }
    void setContentTopInset(double inset);

    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    QColor barTintOrDefault() const;
    // Tint of the back chevron and bar buttons (an item's own tint wins).
    QColor buttonTintColor() const { return m_tint.isValid() ? m_tint : Appearance::systemBlue(); }
    void setButtonTintColor(const QColor& color);
    TextAttributes titleTextAttributes() const { return m_titleAttributes; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    QIcon backIndicatorImage() const { return m_backImage; }
    void setBackIndicatorImage(const QIcon& image);
    // The hairline under the bar.
    bool isShadowHidden() const { return m_shadowHidden; }
    void setShadowHidden(bool hidden);
    // No background and no hairline: content shows through.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // What a tap on the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }
    bool isBackButtonShown() const;
    // What a tap on the shown back button does (Escape on a hardware keyboard); false when none is shown.
    bool pressBackButton();
    QString backButtonTitle() const;
    // The title shown when there is no title view.
    QString titleText() const;
    // Widgets, for tests and hit checks.
    View* backButtonView() const { return m_backButton; }
    View* titleLabelView() const { return m_titleLabel; }
    QList<View*> leftButtonViews() const { return m_leftButtons; }
    QList<View*> rightButtonViews() const { return m_rightButtons; }

    static QFont defaultTitleFont();
    static QFont defaultButtonFont(bool bold);

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    void rebuild();
    void clearButtons();
    View* makeButton(BarButtonItem* item);

    QPointer<NavigationItem> m_top;
    QPointer<NavigationItem> m_previous;
    double m_topInset = 0;
    bool m_translucent = true;
    QColor m_barTint;
    QColor m_tint;
    TextAttributes m_titleAttributes;
    QIcon m_backImage;
    bool m_shadowHidden = false;
    bool m_transparent = false;
    std::function<void()> m_backAction;

    View* m_backButton = nullptr;
    View* m_titleLabel = nullptr;
    QPointer<QWidget> m_titleView;
    // The size the title view's owner gave it, and the size the bar last fitted it to: a title
    // the bar had to narrow keeps asking for its own width once there is room again.
    QSize m_titleViewWanted;
    QSize m_titleViewGiven { -1, -1 };
    QList<View*> m_leftButtons;
    QList<View*> m_rightButtons;
    QList<QPointer<QWidget>> m_customViews;
};

} // namespace platform
