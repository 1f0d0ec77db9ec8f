// The exported C entry points of libtwimg.so. Each reads its argument vector, runs one
// operation and leaves the answer where the vector's first entry points.

#include "twimg/image_ops.h"
#include "twimg/twimg_abi.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>
#include <wand/MagickWand.h>

namespace twk::twimg {
namespace {

using Arguments = std::vector<std::string>;

// The vector ends with a null pointer, as argv does. Entry 0 is the answer buffer, so reading
// starts at entry 1; a vector with nothing else gives an empty list.
Arguments argumentsOf(char** vector) {
    Arguments arguments;
    for (char** entry = vector + 1; *entry != nullptr; ++entry) {
        arguments.emplace_back(*entry);
    }
    return arguments;
}

// "c" SOURCE [-quality QUALITY] [-geometry GEOMETRY] TARGET
Reply runConvert(Arguments arguments) {
    constexpr const char* usage = "usage: c SOURCE [-quality 1-100] [-geometry WxH[!][>]] TARGET";
    ConvertOptions options;
    // Each option is looked for right after SOURCE and cut out once read, so the next one moves up
    // to index 1: a.png -quality 80 b.jpg becomes a.png b.jpg.
    if (arguments.size() >= 4 && arguments[1] == "-quality") {
        options.quality = parseQuality(arguments[2]);
        if (!options.quality) {
            return failure("bad quality '" + arguments[2] + "'");
        }
        arguments.erase(arguments.begin() + 1, arguments.begin() + 3);
    }
    // Exactly SOURCE, the option, its value and TARGET must remain. With -geometry written before
    // -quality there are still six entries, so neither block matches and the usage text is the
    // answer.
    if (arguments.size() == 4 && arguments[1] == "-geometry") {
        options.geometry = parseGeometry(arguments[2]);
        if (!options.geometry) {
            return failure("bad geometry '" + arguments[2] + "'");
        }
        arguments.erase(arguments.begin() + 1, arguments.begin() + 3);
    }
    if (arguments.size() != 2) {
        return failure(usage);
    }
    return convertImage(arguments[0], options, arguments[1]);
}

// "i" [-verbose] FILE
Reply runIdentify(Arguments arguments) {
    if (arguments.size() == 1) {
        return identifyImage(arguments[0], false);
    }
    if (arguments.size() == 2 && arguments[0] == "-verbose") {
        return identifyImage(arguments[1], true);
    }
    return failure("usage: i [-verbose] FILE");
}

// "m": the library and the ImageMagick release it runs on.
Reply runVersion(Arguments) {
    std::size_t number = 0;
    return {true, std::string("twimg 1.0 on ") + MagickGetVersion(&number) + "\n"};
}

// Returns 0 on success and 1 on failure, with the text in the buffer either way; without a buffer
// nothing runs. Exceptions become failure replies here, since they must not pass through the C
// interface.
int answer(char** vector, Reply (*operation)(Arguments)) {
    if (vector == nullptr || vector[0] == nullptr) {
        return 1;
    }
    Reply reply;
    try {
        reply = operation(argumentsOf(vector));
    } catch (const std::exception& error) {
        reply = failure(error.what());
    } catch (...) {
        reply = failure("internal error");
    }
    // The buffer's size is not passed in, so the caller must provide twimgBufferSize bytes. Longer
    // text is cut to leave one byte for the closing null.
    std::size_t length = std::min<std::size_t>(reply.text.size(), twimgBufferSize - 1);
    std::memcpy(vector[0], reply.text.data(), length);
    vector[0][length] = '\0';
    return reply.ok ? 0 : 1;
}

} // namespace
} // namespace twk::twimg

#define TWIMG_EXPORT extern "C" __attribute__((visibility("default")))

TWIMG_EXPORT int c(char** vector) {
    return twk::twimg::answer(vector, twk::twimg::runConvert);
}

TWIMG_EXPORT int m(char** vector) {
    return twk::twimg::answer(vector, twk::twimg::runVersion);
}

TWIMG_EXPORT int i(char** vector) {
    return twk::twimg::answer(vector, twk::twimg::runIdentify);
}
