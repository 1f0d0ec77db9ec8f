#pragma once

#include "generator/engine/tarnmill.h"

#include <string>

namespace twk::engine {

// The parsed site as text, one record per line, two blanks of indentation per tree depth:
//   object:    "#<serial> <kind code> <NAME>=<value>"
//   attribute: ".<serial> <attribute code> <NAME>=<value>", one level below its object.
// The tree comes first (depth first from the root, each object followed by its attribute
// records and then its children); then "[styles]", "[colors]", "[fonts]", "[integers]",
// "[language]", "[deflanguage]", "[meta_gen]" and "[title]", each followed by its members.
std::string describeTree(const Tarnmill& run);

} // namespace twk::engine
