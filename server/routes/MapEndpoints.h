#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

#include <string>

namespace standin {

// The maps of the sample market, public like any tile server:
//   GET /tiles/{z}/{x}/{y}.png  a 256 × 256 PNG (z 0–20, x and y 0 to 2^z − 1); any other address
//                               below /tiles is a 404 with the error body.
//   GET /maps/api/staticmap?center=LAT,LNG&zoom=Z&size=WxH[&scale=1|2]
//                               a PNG of W × scale by H × scale pixels (W, H up to 640) composed
//                               from the tiles with a marker at the centre; "key", "style" and
//                               "markers" are taken and ignored (the marker icon is never
//                               fetched). A missing or out-of-range item is a 400 with the error body.
// Tiles are kept in `tileCacheFolder` (none kept when it is empty).
void registerMapEndpoints(Router& router, ServerContext& context, const std::string& tileCacheFolder);

} // namespace standin
