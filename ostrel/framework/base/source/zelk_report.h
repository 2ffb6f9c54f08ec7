// How library code reports: every report site is a literal method text, the base name of its
// source file and a line, written out where the report is made, e.g.
//     zelk::report(manager(), ZELK_Status::ERROR_ARGUMENT,
//                  {"ZELK_Header::color_type()", "zelk_header", 406});
// A site is a fixed identifier of one report that callers, logs and tests rely on: its file and
// line are the ones the library has always reported, not this tree's own file names and lines
// (which move with every edit), so they never change when the code around them does.
#pragma once

#include <cstdint>

#include "zelk_manager.h"

namespace zelk {

struct ZELK_ReportSite {
    const char* function;
    const char* file;
    std::int32_t line;
};

inline void report(ZELK_Manager* manager, std::uint32_t code, const ZELK_ReportSite& site)
{
    if (manager != nullptr)
        manager->report(code, site.function, site.file, site.line);
}

}  // namespace zelk
