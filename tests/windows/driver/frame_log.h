#pragma once

#include <string>
#include <vector>

namespace rivaroz::wine_test {

// The log a fractal program writes a line to for every frame it hands to its
// window (RIVAROZ_FRAME_LOG), read by the checks to wait for a picture
// instead of for a time:
//   frame <ms> scene <n> <w>x<h> of <W>x<H> samples <s> <moving|still|finished>
class FrameLog {
public:
    // A log in the temporary folder, emptied, and named in this process's
    // environment so that the programs it starts write to it.
    explicit FrameLog(const std::wstring& name);

    // The lines so far; a mark is a count of lines.
    std::vector<std::string> lines() const;
    std::size_t mark() const { return lines().size(); }
    // Whether a line after the mark ends in this state ("finished", "moving").
    bool logged_since(std::size_t mark, const char* state) const;
    std::size_t count_since(std::size_t mark, const char* state) const;

private:
    std::wstring path_;
};

}  // namespace rivaroz::wine_test
