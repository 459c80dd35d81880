#pragma once

namespace fractals {

// Puts the calling thread below the threads that draw the window, so that a
// picture being saved takes only the time they leave. Threads it starts
// afterwards run at the same priority.
void lower_this_thread_priority();

// The calling thread's priority, to hand on to the threads it starts: Linux
// hands it on by itself, Windows does not.
int this_thread_priority();
void set_this_thread_priority(int priority);

}  // namespace fractals
