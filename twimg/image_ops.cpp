// Every call works on wands of its own, so the operations are safe on several threads at once.

#include "twimg/image_ops.h"

#include "common/atomic_file.h"
#include "twimg/image_format.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <wand/MagickWand.h>

namespace twk::twimg {
namespace {

// JPEG quality of every JPEG target.
constexpr std::size_t jpegQuality = 85;
// The longest one operation may take; reading and resizing stop when it has passed.
constexpr std::chrono::seconds operationTimeLimit{60};
// Only the first frame of a GIF, the one format read here that holds several images, is
// read: an animated GIF of ten thousand frames costs what its first frame costs. (A Photo CD
// file holds one picture at several sizes; there the decoder picks the size.)
constexpr std::string_view severalImagesFormat = "GIF";
constexpr const char* firstSceneOnly = "[0]";

// The end of the time one operation may take.
class Deadline {
  public:
    Deadline() : end_(std::chrono::steady_clock::now() + operationTimeLimit) {}
    bool passed() const { return std::chrono::steady_clock::now() >= end_; }

    // ImageMagick's progress monitor: false cancels the running read or resize.
    static MagickBooleanType monitor(const char*, MagickOffsetType, MagickSizeType, void* self) {
        return static_cast<const Deadline*>(self)->passed() ? MagickFalse : MagickTrue;
    }

  private:
    std::chrono::steady_clock::time_point end_;
};

struct WandDeleter {
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};
using Wand = std::unique_ptr<MagickWand, WandDeleter>;

struct PixelWandDeleter {
    void operator()(PixelWand* wand) const { DestroyPixelWand(wand); }
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

template <class T> struct MagickFree {
    void operator()(T* memory) const { MagickRelinquishMemory(memory); }
};
template <class T> using MagickMemory = std::unique_ptr<T, MagickFree<T>>;

// A wand for a source of the format that reads one image and stops at the deadline.
Wand newWand(Deadline& deadline, std::string_view format) {
    Wand wand(NewMagickWand());
    if (!wand) {
        throw std::bad_alloc();
    }
    if (format == severalImagesFormat) {
        MagickSetFilename(wand.get(), firstSceneOnly);
    }
    MagickSetProgressMonitor(wand.get(), Deadline::monitor, &deadline);
    return wand;
}

Reply lateFailure(const std::string& action) {
    return failure(action + ": took longer than " + std::to_string(operationTimeLimit.count()) +
                   " seconds");
}

Reply wandFailure(MagickWand* wand, const std::string& action) {
    ExceptionType severity = UndefinedException;
    MagickMemory<char> description(MagickGetException(wand, &severity));
    std::string reason = action;
    if (description && *description.get()) {
        reason += ": " + std::string(description.get());
    }
    return failure(reason);
}

// An open image file whose format is one the library reads.
struct SourceFile {
    File file;
    std::string format;
};

std::optional<SourceFile> openSource(const std::string& path, Reply& error) {
    File file(std::fopen(path.c_str(), "rbe"));
    if (!file) {
        error = systemFailure("cannot open '" + path + "': " + std::strerror(errno));
        return std::nullopt;
    }
    std::string head(formatHeadSize, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    std::optional<std::string_view> format = sniffFormat(head);
    if (!format || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        error = failure("unknown image format: " + path);
        return std::nullopt;
    }
    return SourceFile{std::move(file), std::string(*format)};
}

// The decoder ImageMagick chose must be the one the leading bytes named, or one of its
// variants (BMP3 for BMP, GIF87 for GIF).
bool decodedAs(MagickWand* wand, const std::string& format) {
    MagickMemory<char> decoded(MagickGetImageFormat(wand));
    return decoded && std::string_view(decoded.get()).starts_with(format);
}

// Reads (or only pings) the first image of an open source into wand.
Reply readSource(MagickWand* wand, SourceFile& source, bool pixels, const std::string& path,
                 Deadline& deadline) {
    MagickBooleanType read = pixels ? MagickReadImageFile(wand, source.file.get())
                                    : MagickPingImageFile(wand, source.file.get());
    if (deadline.passed()) {
        return lateFailure("cannot read " + path);
    }
    if (read == MagickFalse) {
        return wandFailure(wand, "cannot read " + path);
    }
    MagickSetIteratorIndex(wand, 0);
    MagickSetImageProgressMonitor(wand, Deadline::monitor, &deadline);
    if (!decodedAs(wand, source.format)) {
        return failure("unexpected image format: " + path);
    }
    return {true, {}};
}

PixelSize sizeOf(MagickWand* wand) {
    return {MagickGetImageWidth(wand), MagickGetImageHeight(wand)};
}

// An orientation tag that stands the stored pixels on their side (a quarter turn, with or
// without a mirror): the visitor sees width and height exchanged.
bool standsSideways(MagickWand* wand) {
    switch (MagickGetImageOrientation(wand)) {
    case LeftTopOrientation:
    case RightTopOrientation:
    case RightBottomOrientation:
    case LeftBottomOrientation:
        return true;
    default:
        return false;
    }
}

PixelSize swapped(PixelSize size) {
    return {size.height, size.width};
}

// The size the image has once its orientation tag is applied, as browsers and viewers show it.
PixelSize uprightSizeOf(MagickWand* wand) {
    return standsSideways(wand) ? swapped(sizeOf(wand)) : sizeOf(wand);
}

std::string geometryLine(PixelSize size) {
    return "Geometry: " + std::to_string(size.width) + "x" + std::to_string(size.height) + "\n";
}

// The first image of a source as its header describes it, before any pixel is decoded.
struct SourceShape {
    // the upright size
    PixelSize size;
    // the stored pixels stand on their side
    bool sideways = false;
};

// The shape of the source's first image from its header alone; past the read limits the
// source is refused before its pixels are decoded.
Reply measureSource(SourceFile& source, const std::string& path, Deadline& deadline,
                    SourceShape& shape) {
    Wand ping = newWand(deadline, source.format);
    if (Reply read = readSource(ping.get(), source, false, path, deadline); !read.ok) {
        return read;
    }
    shape = {uprightSizeOf(ping.get()), standsSideways(ping.get())};
    const PixelSize size = shape.size;
    if (!withinReadLimits(size)) {
        return failure("cannot read " + path + ": " + std::to_string(size.width) + "x" +
                       std::to_string(size.height) + " pixels are more than the library reads");
    }
    if (std::fseek(source.file.get(), 0, SEEK_SET) != 0) {
        return failure("cannot read " + path);
    }
    return {true, {}};
}

// A JPEG decoder is told to scale down while decoding (in 1/8 steps) to no less than the
// target size, so a large photo is never decoded at full size for a small result.
void hintJpegSize(MagickWand* wand, PixelSize full, PixelSize target) {
    if (target.width < full.width && target.height < full.height) {
        std::string size = std::to_string(target.width) + "x" + std::to_string(target.height);
        MagickSetOption(wand, "jpeg:size", size.c_str());
    }
}

// JPEG has no transparency: transparent parts become white rather than black.
void flattenOntoWhite(MagickWand* wand) {
    if (MagickGetImageAlphaChannel(wand) == MagickFalse) {
        return;
    }
    std::unique_ptr<PixelWand, PixelWandDeleter> white(NewPixelWand());
    PixelSetColor(white.get(), "white");
    MagickSetImageBackgroundColor(wand, white.get());
    MagickSetImageAlphaChannel(wand, RemoveAlphaChannel);
}

// Drops every profile and property (EXIF with location and camera, XMP, IPTC, comments)
// but the colour profile, which the pixels' colours depend on.
void stripAllButColourProfile(MagickWand* wand) {
    std::size_t length = 0;
    MagickMemory<unsigned char> colours(MagickGetImageProfile(wand, "icc", &length));
    MagickStripImage(wand);
    if (colours && length > 0) {
        MagickSetImageProfile(wand, "icc", colours.get(), length);
    }
}

Reply writeTarget(MagickWand* wand, std::string_view format, std::size_t quality,
                  const std::string& target) {
    std::string name(format);
    if (name == "JPEG") {
        flattenOntoWhite(wand);
        MagickSetImageCompressionQuality(wand, quality);
    }
    stripAllButColourProfile(wand);
    if (MagickSetImageFormat(wand, name.c_str()) == MagickFalse) {
        return wandFailure(wand, "cannot write " + name);
    }
    std::size_t length = 0;
    MagickMemory<unsigned char> blob(MagickGetImageBlob(wand, &length));
    if (!blob || length == 0) {
        return wandFailure(wand, "cannot encode " + target);
    }
    Status written =
        writeFileAtomically(target, std::string_view(reinterpret_cast<char*>(blob.get()), length));
    if (!written) {
        return systemFailure(written.error());
    }
    return {true, geometryLine(sizeOf(wand))};
}

} // namespace

Reply failure(const std::string& reason) {
    return {false, "IERR-Fatal: " + reason};
}

Reply systemFailure(const std::string& reason) {
    return {false, "IERR-Fatal-System: " + reason};
}

Reply identifyImage(const std::string& path, bool verbose) {
    Reply error;
    std::optional<SourceFile> source = openSource(path, error);
    if (!source) {
        return error;
    }
    Deadline deadline;
    Wand wand = newWand(deadline, source->format);
    if (Reply read = readSource(wand.get(), *source, false, path, deadline); !read.ok) {
        return read;
    }
    std::string text = geometryLine(uprightSizeOf(wand.get()));
    if (verbose) {
        text += "Format: " + source->format + "\n";
    }
    return {true, text};
}

Reply convertImage(const std::string& sourcePath, const ConvertOptions& options,
                   const std::string& target) {
    const std::optional<Geometry>& geometry = options.geometry;
    std::optional<std::string_view> format = targetFormat(target);
    if (!format) {
        return failure("unknown target format: " + target);
    }
    Reply error;
    std::optional<SourceFile> source = openSource(sourcePath, error);
    if (!source) {
        return error;
    }
    Deadline deadline;
    SourceShape shape;
    if (Reply measured = measureSource(*source, sourcePath, deadline, shape); !measured.ok) {
        return measured;
    }
    Wand wand = newWand(deadline, source->format);
    std::optional<PixelSize> size;
    if (geometry) {
        // Sizes are those the visitor sees; the decoder works on the stored pixels.
        size = targetSize(shape.size, *geometry);
        if (source->format == "JPEG") {
            hintJpegSize(wand.get(), shape.sideways ? swapped(shape.size) : shape.size,
                         shape.sideways ? swapped(*size) : *size);
        }
    }
    if (Reply read = readSource(wand.get(), *source, true, sourcePath, deadline); !read.ok) {
        return read;
    }
    // The pixels are turned upright before anything is measured or written, since the
    // target carries no orientation tag.
    if (MagickAutoOrientImage(wand.get()) == MagickFalse) {
        return wandFailure(wand.get(), "cannot turn " + sourcePath + " upright");
    }
    if (size && *size != sizeOf(wand.get())) {
        const MagickBooleanType resized =
            MagickResizeImage(wand.get(), size->width, size->height, LanczosFilter, 1.0);
        if (deadline.passed()) {
            return lateFailure("cannot resize " + sourcePath);
        }
        if (resized == MagickFalse) {
            return wandFailure(wand.get(), "cannot resize " + sourcePath);
        }
    }
    return writeTarget(wand.get(), *format, options.quality.value_or(jpegQuality), target);
}

} // namespace twk::twimg
