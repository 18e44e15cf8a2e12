// The fencer's animation clips, authored as key poses.
#pragma once

#include <vector>

#include "ClipDef.h"
#include "CurveSet.h"

namespace assetgen {

class ClipLibrary {
public:
    explicit ClipLibrary(const CurveSet& curves);
    const std::vector<ClipDef>& clips() const { return clips_; }

private:
    std::vector<ClipDef> clips_;
};

} // namespace assetgen
