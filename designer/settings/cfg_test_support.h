#pragma once

// For tests: a settings store as a plain map, so that whole stores compare at once.

#include "designer/settings/cfg_container.h"

#include <map>
#include <string>
#include <utility>

namespace twk::testing {

inline std::map<std::pair<std::string, std::string>, std::string>
entriesOf(const CCfgContainter& store) {
    std::map<std::pair<std::string, std::string>, std::string> entries;
    for (const CfgSection& section : store.sections()) {
        for (const CfgEntry& entry : section.entries()) {
            entries[{section.name(), entry.name}] = entry.value;
        }
    }
    return entries;
}

} // namespace twk::testing
