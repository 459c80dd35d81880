#pragma once

namespace fractals {

// Puts the calling thread below the threads that draw the windows, so that a
// picture being saved takes only the time they leave.
void lower_this_thread_priority();

// Puts the calling thread that draws a window below the desktop's own, so
// that many programs drawing at once leave the desktop responsive.
void put_this_thread_below_the_desktop();

// The calling thread's priority (Linux: its nice value; Windows: its thread
// priority), for the threads that work for it to take on.
int this_thread_priority();
void set_this_thread_priority(int priority);

}  // namespace fractals
