#pragma once

namespace platform {
class View;
}

// The red strip down the left edge of a report row whose element must be answered, for the rows
// that carry no title bar of their own: made on first use, hidden, 3 points wide over the row's
// full height once installed.
class RequiredMarker
{
public:
    RequiredMarker() = default;
    ~RequiredMarker();
    RequiredMarker(const RequiredMarker&) = delete;
    RequiredMarker& operator=(const RequiredMarker&) = delete;

    platform::View* view();
    void install(platform::View* contentView);
    void show(bool show);

private:
    platform::View* m_view = nullptr;
};
