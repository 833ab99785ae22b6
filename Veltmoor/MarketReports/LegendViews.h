#pragma once

#include <QList>
#include <QPointer>

#include <optional>

// The legend views a chart model built last. The model owns them until a cell takes them into its
// view tree (the cell's views then own them); views no cell took are deleted with the model or when
// the model builds new ones.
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
            if (view && !view->parentWidget())
                delete view.data();
        }
        m_views.clear();
        m_built = false;
    }

    QList<QPointer<View>> m_views;
    bool m_built = false;
};
