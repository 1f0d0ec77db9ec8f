// ImageMagick is set up once when the library is loaded and torn down when it is unloaded,
// so the entry points never race to initialise it.

#include <wand/MagickWand.h>

namespace {

__attribute__((constructor)) void startMagick() {
    MagickWandGenesis();
}

__attribute__((destructor)) void stopMagick() {
    MagickWandTerminus();
}

} // namespace
