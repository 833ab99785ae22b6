#pragma once

// The base of the view models behind the app's lists. It holds nothing yet; the list view models share it
// so that common list behaviour has one home.
class BaseViewModel
{
public:
    BaseViewModel() = default;
    virtual ~BaseViewModel() = default;
    BaseViewModel(const BaseViewModel&) = delete;
    BaseViewModel& operator=(const BaseViewModel&) = delete;
};
