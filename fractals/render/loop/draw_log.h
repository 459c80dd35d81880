#pragma once

#include <cstdio>
#include <memory>

#include "log_file.h"

namespace fractals {

// A line for every frame the loop draws, whether shown or not, appended to
// the file named by RIVAROZ_DRAW_LOG: what a drag that went long without a
// picture was spent on.
//
//   drew <ms since the loop started> took <ms> <w>x<h> <answers|sharpens>
//        <shown|dropped|given-up> [at <ms> done <fraction>]
//
// The first number is when the frame ended, by the clock of the frame log's
// lines; "answers" a frame drawn for a camera or moment not yet shown,
// "sharpens" one refining a still picture. "dropped" when a move of the
// camera threw it away, at the time given and with that fraction of it done;
// "given-up" for a new fractal, size or closing. Without the variable
// nothing is written.
class DrawLog {
public:
    enum class End { kShown, kDropped, kGivenUp };

    static std::unique_ptr<DrawLog> from_environment();
    explicit DrawLog(std::FILE* file) : file_(file) {}

    void frame(double ended_ms, double took_ms, int width, int height, bool sharpening, End end,
               double dropped_ms = 0.0, double done = 0.0);

private:
    LogFile file_;
};

}  // namespace fractals
