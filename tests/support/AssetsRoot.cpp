// Every test reads the source tree's assets unless it points Resources elsewhere itself.
#include "engine/storage/Resources.h"

namespace {
const bool kAssetsRootSet = (Resources::SetRoot(SANDSCAN_ASSETS_DIR), true);
}  // namespace
