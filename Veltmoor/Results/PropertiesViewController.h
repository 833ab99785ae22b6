#pragma once

#include <QList>

#include <memory>

class Property;
class iPhoneRootViewController;

// What a shell needs of either results screen (the list or the map): the listings shown, and the
// phone shell that owns the screen (none on the tablet).
class PropertiesViewController
{
public:
    virtual ~PropertiesViewController() = default;

    virtual QList<std::shared_ptr<Property>> properties() const = 0;
    virtual void setProperties(const QList<std::shared_ptr<Property>>& properties) = 0;
    virtual iPhoneRootViewController* rootViewController() const = 0;
    virtual void setRootViewController(iPhoneRootViewController* rootViewController) = 0;
};
