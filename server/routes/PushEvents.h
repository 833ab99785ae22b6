#pragma once

#include "store/PushHub.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <httplib.h>

#include <optional>

namespace standin {

// Who hears of a change a request made: the caller's other devices (not the one that made it, which
// shows it already), and the other party's devices.
inline void pushToCallersOtherDevices(
    ServerContext& context, const ApiRequest& request, int code, std::optional<std::int64_t> data = std::nullopt)
{
    context.push.toOtherDevices(request.userId, request.http.get_header_value("authorization"), code, data);
}

inline void pushToPartyAndCallersOtherDevices(ServerContext& context, const ApiRequest& request,
    std::optional<std::int64_t> party, int code, std::optional<std::int64_t> data = std::nullopt)
{
    if (party && *party != request.userId)
        context.push.toUser(*party, code, data);
    pushToCallersOtherDevices(context, request, code, data);
}

} // namespace standin
