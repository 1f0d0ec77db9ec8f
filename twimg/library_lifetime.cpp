// ImageMagick is set up once when the library is loaded and torn down when it is unloaded,
// so the entry points never race to initialise it. At set-up the library sets resource limits
// of its own, so that what an image may cost does not depend on the machine's ImageMagick
// policy: a policy may only lower them.

#include "twimg/geometry.h"

#include <wand/MagickWand.h>

namespace {

constexpr MagickSizeType mebibyte = MagickSizeType{1} << 20;

// Width, height and area are the library's read limits (geometry.h); the pixel caches of
// all images at once (the gallery converts on several threads) may take 1 GiB of memory,
// 2 GiB mapped and 4 GiB on disk. The elapsed
// time is bounded per operation (image_ops.cpp): ImageMagick's own time limit counts from the
// first operation of the process and ends the whole process when reached.
constexpr struct {
    ResourceType type;
    MagickSizeType limit;
} resourceLimits[] = {
    {WidthResource, twk::twimg::maxGeometrySide},
    {HeightResource, twk::twimg::maxGeometrySide},
    {AreaResource, twk::twimg::maxImagePixels},
    {MemoryResource, 1024 * mebibyte},
    {MapResource, 2048 * mebibyte},
    {DiskResource, 4096 * mebibyte},
};

__attribute__((constructor)) void startMagick() {
    MagickWandGenesis();
    for (const auto& [type, limit] : resourceLimits) {
        MagickSetResourceLimit(type, limit);
    }
}

__attribute__((destructor)) void stopMagick() {
    MagickWandTerminus();
}

} // namespace
