// The four exports of the logic library.
#include "SimLibrary.h"
#include "SimRuntime.h"

VELLIX_API int InitVellix(void)
{
    return SimRuntime::instance()->init();
}

VELLIX_API Vellix *CreateVellix(void)
{
    return SimRuntime::instance()->createObject();
}

VELLIX_API void DestroyVellix(Vellix *object)
{
    // Without a runtime there is nothing to do, and none is asked for. The downcast is unchecked,
    // so object must come from CreateVellix.
    if (SimRuntime *runtime = SimRuntime::instance(false))
        runtime->destroyObject(static_cast<SimLibrary *>(object));
}

VELLIX_API void UninitVellix(void)
{
    SimRuntime::destroy();
}
