#include "app/lens_state.h"

namespace vz {

TLensState LensState;

}  // namespace vz
