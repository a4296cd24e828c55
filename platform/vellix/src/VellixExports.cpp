// Placeholder exports until the simulated site is in place.
#include "Vellix.h"

VELLIX_API int InitVellix(void) { return 0; }
VELLIX_API Vellix *CreateVellix(void) { return nullptr; }
VELLIX_API void DestroyVellix(Vellix *) {}
VELLIX_API void UninitVellix(void) {}
