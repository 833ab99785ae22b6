#pragma once

// A page of the search pages: the saved searches are 0, the search form 1, the search by address 2.
class PageIndexProtocol
{
public:
    virtual ~PageIndexProtocol() = default;
    virtual int pageIndex() const = 0;
    virtual void setPageIndex(int pageIndex) = 0;
};
