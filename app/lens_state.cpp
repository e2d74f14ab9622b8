#include "app/lens_state.h"

namespace vz {

LensState lensState;

}  // namespace vz
