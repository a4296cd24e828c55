#pragma once
// The life of the client's process-wide objects (the stores, the bridge, the
// settings, the alarm delivery, the plan engine, the areas' stores).
//
// The session makes them in its build-up and deletes them in its teardown, in
// the order docs/ARCHITECTURE.md states (ClientServices). A piece used alone, as
// a test of one store, a benchmark or a fuzz target uses it, may still have its
// object made on first use. Once a session has begun its build-up, an accessor
// that finds no object may make one only during the build-up; after it, and
// from the teardown on, such a use stops the process with the object's name, so
// that an object used before its time or after its end shows at once.
//
// GUI thread only, like the objects themselves.

namespace SingletonLife {

enum class Phase {
    Loose,      // no session: objects are made on first use
    BuildingUp, // the session's build-up: objects are made as it asks for them
    Running,    // built up: nothing is made any more
    TornDown,   // the session's teardown has begun: nothing is made any more
};

// Called by an accessor that found no object, before it makes one. Stops the
// process, naming the object, unless the phase allows making it.
void admitMaking(const char *name);

Phase phase();
// The session's build-up begins (again, for a session after an ended one).
void beginBuildUp();
// The build-up is complete (a missing object from now on is a fault).
void endBuildUp();
// The session's teardown begins; a session that never began leaves the phase Loose.
void beginTearDown();
// Back to pieces used alone: for tests that go on in the same process after a session.
void loosen();

} // namespace SingletonLife
