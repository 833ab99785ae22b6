#pragma once

class QObject;
namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// The title bar both report cell bases carry: a 52-point band with an optional 32-point icon, the
// title, and (in table rows) the required strip along the left edge. The parts are made on first
// use and become the bar's subviews when the cell awakes; until then the bar holds them.
class ReportTitleBar
{
public:
    static constexpr double cellHeight = 52;

    explicit ReportTitleBar(bool withRequiredMarker);
    ~ReportTitleBar();
    ReportTitleBar(const ReportTitleBar&) = delete;
    ReportTitleBar& operator=(const ReportTitleBar&) = delete;

    platform::View* titleView();
    // Null for a bar without the marker.
    platform::View* requiredView();
    platform::ImageView* icon();
    platform::Label* titleLabel();
    void setTitleLabel(platform::Label* label);

    // Fills `contentView` from the nib named after the cell's class, when there is one (its outlets
    // connect to `cell`), then puts the bar at its top.
    void awake(QObject* cell, platform::View* contentView);
    // The base look: grey semibold title, icon hidden.
    void style();
    // Hides or shows the icon; the title starts 20 points from the left without it and 10 after it
    // with it.
    void hideImageView(bool hide);

private:
    bool m_withRequired;
    platform::View* m_titleView = nullptr;
    platform::View* m_requiredView = nullptr;
    platform::ImageView* m_icon = nullptr;
    platform::Label* m_titleLabel = nullptr;
};
