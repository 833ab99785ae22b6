#pragma once

#include "Veltmoor/MyListings/EntityFeature.h"
#include "platform/ui/CollectionViewCell.h"

#include <QColor>
#include <QPointer>

#include <optional>

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// A toggle tile of one building or unit feature: its icon, its name in capitals and a bar, drawn in the
// brand colour while the feature is on. The tile keeps no model; its owner records the change.
class FeatureSelectionCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    class State
    {
    public:
        enum Value { selected, unselected };

        constexpr State(Value value)
            : m_value(value)
        {
        }
        // On only for a flag that is there and true.
        explicit State(const std::optional<bool>& value)
            : m_value(value.value_or(false) ? selected : unselected)
        {
        }
        constexpr operator Value() const { return m_value; }
        QColor color() const;
        void toggle() { m_value = m_value == selected ? unselected : selected; }

    private:
        Value m_value;
    };

    static constexpr double toggleDuration = 0.25;

    explicit FeatureSelectionCollectionViewCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> icon;
    QPointer<platform::Label> titleLabel;
    QPointer<platform::View> selectionBar;

    State state() const { return m_state; }
    // Recolours the selection bar alone.
    void setState(State state);
    // Draws the feature in the colour of the current state; none leaves the tile as it is.
    void setFeature(const std::optional<EntityFeature>& feature);

    void configureForFeature(EntityFeature feature, State inState);
    // Flips the state with a cross-dissolve of the tile.
    void toggle();

protected:
    void layoutSubviews() override;

private:
    void colorSelectionBar();

    State m_state = State::unselected;
};
