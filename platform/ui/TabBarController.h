#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

namespace platform {

class View;

// Screens side by side with a bar of tabs at the bottom; only the selected one is shown.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const;
    void setViewControllers(const QList<ViewController*>& controllers);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);

    bool isTabBarVisible() const { return !m_tabBarHidden && !m_stack.isEmpty(); }
    void setTabBarHidden(bool hidden);
    // 49 points plus the home indicator's strip.
    double tabBarHeight() const;
    View* tabBar() const { return m_tabBar; }

    int supportedOrientations() const override;

Q_SIGNALS:
    void selectionChanged(int index);

protected:
    void loadView() override;
    QList<ViewController*> childrenForAppearance() const override;
    // The top screen gets its frame before it hears that it will appear: a screen reads its bounds in
    // viewWillAppear to place what it shows.
    void viewWillAppear(bool animated) override;

private:
    friend class TabContainerView;
    void layoutContent();
    void select(int index);

    QList<QPointer<ViewController>> m_stack;
    int m_selected = -1;
    bool m_tabBarHidden = false;
    View* m_tabBar = nullptr;
};

} // namespace platform
