// The one thread Qt's raster engine paints large fills on, started before anything is painted.
#pragma once

namespace tarilon {

// Qt's raster engine splits a large fill into tasks of the global thread pool
// and waits for them all; a task whose thread cannot be started (a process or
// memory limit) is lost, and the paint waits for ever. This limits the pool
// to one thread that never expires, and starts it: every fill then waits on a
// thread that is there. Throws Error(Msg::NoPaintingThread) when the thread
// cannot be started, before any paint could hang. Once is enough; later
// calls return at once.
void start_painting_thread();

}  // namespace tarilon
