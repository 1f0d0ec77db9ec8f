#pragma once

// The page texts of the current language, read and translated on a few threads before the
// passes show them: the passes find them read (see translatedPageText), which notes each for
// the record where it is first shown, as a text read there would be.

namespace twk::engine {

class Tarnmill;

void readPageTextsAhead(Tarnmill& run);

} // namespace twk::engine
