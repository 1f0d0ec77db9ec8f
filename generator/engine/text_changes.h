#pragma once

// A run after changes of page texts only. The content of a page text reaches an output in one
// way alone: its translation (a pure function of the text and the recorded styles) stands at
// a recorded place in the bytes, and besides those bytes the output took only what the piece
// records (the image count in a composite page, the preview image, the headline decision and
// the image sizes of a page for phones). Everything else the output holds came from inputs
// that did not change. So the output of a whole run is the old output with each changed
// piece replaced by the new translation, as long as what the piece records comes out the
// same; where it does not, a whole run is needed. The same goes for the texts of plain names
// and titles: a rename reaches the outputs only at the places noted for them.

#include "generator/engine/run_record.h"

#include <string>

namespace twk::engine {

class Tarnmill;

// Rewrites the outputs that hold the changed texts and values of the check and saves the
// record of the run, which then equals the record a whole run would leave. Returns false,
// with nothing written, when a whole run is needed instead.
bool applyTextChanges(Tarnmill& run, RunRecord& last, const RunRecord::Check& check,
                      const std::string& descriptionName);

} // namespace twk::engine
