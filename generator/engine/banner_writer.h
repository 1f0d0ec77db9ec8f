#pragma once

namespace twk::engine {

class GenFileContext;
class ParsedObj;
class Tarnmill;

// The page of a BANNER: its first image, replaced in turn by each of its IMAGE children every
// TIMER seconds (20 without TIMER).
void writeBannerPage(Tarnmill& run, ParsedObj& banner, GenFileContext& file);

} // namespace twk::engine
