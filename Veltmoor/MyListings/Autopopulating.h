#pragma once

#include <memory>

class Listing;

// A step of the new-listing flow that fills itself in from the listing being made.
class Autopopulating
{
public:
    virtual ~Autopopulating() = default;
    virtual void autopopulate(const std::shared_ptr<Listing>& forListing) = 0;
};
