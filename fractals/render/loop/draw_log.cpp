/*
 * Builds one text line per drawn frame, in the format the header describes, and appends it to the
 * file named by RIVAROZ_DRAW_LOG.
 */
#include "draw_log.h"

#include <string>

namespace fractals {

std::unique_ptr<DrawLog> DrawLog::from_environment()
{
    // With no file named there is no log, and the frame loop skips its calls.
    std::FILE* file = LogFile::open_named_by("RIVAROZ_DRAW_LOG");
    return file != nullptr ? std::make_unique<DrawLog>(file) : nullptr;
}

void DrawLog::frame(double ended_ms, double took_ms, int width, int height, bool sharpening,
                    End end, double dropped_ms, double done)
{
    std::string line = "drew";
    append_fixed(line, ended_ms, 1);
    line += " took";
    append_fixed(line, took_ms, 1);
    line += ' ' + std::to_string(width) + 'x' + std::to_string(height);
    line += sharpening ? " sharpens" : " answers";
    line += end == End::kShown ? " shown" : end == End::kDropped ? " dropped" : " given-up";
    // The drop time and fraction are written only for dropped frames; done gets three decimals, as
    // 0.375.
    if (end == End::kDropped) {
        line += " at";
        append_fixed(line, dropped_ms, 1);
        line += " done";
        append_fixed(line, done, 3);
    }
    line += '\n';
    file_.write(line);
}

}  // namespace fractals
