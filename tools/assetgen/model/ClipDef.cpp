/*
 * Turns normalized clip time into signed distance by integrating the speed curve.
 */
#include "ClipDef.h"

namespace assetgen {

float ClipDef::travel(float t) const {
    if (curve == nullptr) return 0;
    return direction * length * curve->integral(0, t);
}

} // namespace assetgen
