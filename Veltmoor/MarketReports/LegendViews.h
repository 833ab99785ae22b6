#pragma once

#include <QList>
#include <QPointer>

#include <optional>

// Set on a legend view whose model let it go while a cell still showed it: nobody will take it back,
// so the cell frees it when it takes it out of its legend.
inline constexpr char kLegendViewReleasedProperty[] = "legendViewReleased";

// The legend views a chart model built last. The model owns them until a cell takes them into its
// view tree (the cell's views then own them, and hand them back when they take them out); views no
// cell holds are deleted with the model or when the model builds new ones, and views a cell still
// holds then are marked for that cell to free.
template<typename View>
class LegendViews
{
public:
    LegendViews() = default;
    LegendViews(const LegendViews&) = delete;
    LegendViews& operator=(const LegendViews&) = delete;
    ~LegendViews() { release(); }

    // None until first built.
    std::optional<QList<View*>> get() const
    {
        if (!m_built)
            return std::nullopt;
        QList<View*> views;
        for (const QPointer<View>& view : m_views) {
            if (view)
                views.append(view.data());
        }
        return views;
    }
    void set(const std::optional<QList<View*>>& views)
    {
        release();
        m_built = views.has_value();
        if (views) {
            for (View* view : *views)
                m_views.append(view);
        }
    }

private:
    void release()
    {
        for (const QPointer<View>& view : std::as_const(m_views)) {
            if (!view)
                continue;
            if (view->parentWidget())
                view->setProperty(kLegendViewReleasedProperty, true);
            else
                delete view.data();
        }
        m_views.clear();
        m_built = false;
    }

    QList<QPointer<View>> m_views;
    bool m_built = false;
};
