// The case mappings of every code point (library/text_case_table.cpp, written
// by tools/make_case_table.py from the Unicode character database).
#pragma once

#include <cstddef>
#include <cstdint>

// The code points first, first + step, ... up to last map to themselves plus
// delta. Runs are sorted and do not overlap.
struct case_run_rec {
    std::uint32_t first, last;
    std::int32_t delta;
    std::uint32_t step;  // 1: every code point of the run; 2: every other one
};
// A code point that maps to more than one (German sharp s to "SS"), and the
// UTF-8 text it maps to. Sorted by code point.
struct case_special_rec {
    std::uint32_t code_point;
    const char* text;
};

extern const case_run_rec k_case_runs_upper[];
extern const std::size_t k_case_runs_upper_count;
extern const case_special_rec k_case_special_upper[];
extern const std::size_t k_case_special_upper_count;
extern const case_run_rec k_case_runs_lower[];
extern const std::size_t k_case_runs_lower_count;
extern const case_special_rec k_case_special_lower[];
extern const std::size_t k_case_special_lower_count;
