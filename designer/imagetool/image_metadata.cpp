// Each format is walked block by block with every length checked against the bytes that are
// there; a file that does not add up is refused rather than guessed at.

#include "designer/imagetool/image_metadata.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace twk {
namespace {

using Bytes = std::string_view;

unsigned byteAt(Bytes data, std::size_t at) {
    return static_cast<unsigned char>(data[at]);
}

std::uint32_t bigEndian(Bytes data, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value = (value << 8) | byteAt(data, at + i);
    }
    return value;
}

void putBigEndian(std::string& out, std::uint32_t value, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// ---- EXIF orientation -----------------------------------------------------------------

constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;
constexpr unsigned upright = 1;

// The orientation tag of a TIFF structure (the body of an EXIF block), if it has a valid one.
std::optional<unsigned> exifOrientation(Bytes tiff) {
    if (tiff.size() < 8 ||
        (tiff.substr(0, 4) != Bytes("II*\0", 4) && tiff.substr(0, 4) != Bytes("MM\0*", 4))) {
        return std::nullopt;
    }
    const bool little = tiff[0] == 'I';
    auto number = [&](std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            value = (value << 8) | byteAt(tiff, at + (little ? width - 1 - i : i));
        }
        return value;
    };
    const std::size_t directory = number(4, 4);
    if (directory > tiff.size() - 2) {
        return std::nullopt;
    }
    const std::size_t entries = number(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        if (entry + 12 > tiff.size()) {
            break;
        }
        if (number(entry, 2) == orientationTag && number(entry + 2, 2) == shortType) {
            const unsigned value = number(entry + 8, 2);
            return value >= 1 && value <= 8 ? std::optional<unsigned>(value) : std::nullopt;
        }
    }
    return std::nullopt;
}

// A TIFF structure that holds nothing but the orientation.
std::string orientationOnlyTiff(unsigned orientation) {
    std::string tiff("MM\0*", 4);
    putBigEndian(tiff, 8, 4); // the first directory follows the header
    putBigEndian(tiff, 1, 2); // one entry
    putBigEndian(tiff, orientationTag, 2);
    putBigEndian(tiff, shortType, 2);
    putBigEndian(tiff, 1, 4); // one value, held in the entry itself
    putBigEndian(tiff, orientation, 2);
    putBigEndian(tiff, 0, 2);
    putBigEndian(tiff, 0, 4); // no further directory
    return tiff;
}

bool turned(const std::optional<unsigned>& orientation) {
    return orientation && *orientation != upright;
}

// ---- JPEG -------------------------------------------------------------------------------

constexpr unsigned startOfImage = 0xD8;
constexpr unsigned endOfImage = 0xD9;
constexpr unsigned startOfScan = 0xDA;
constexpr unsigned firstApplication = 0xE0;
constexpr unsigned lastApplication = 0xEF;
constexpr unsigned comment = 0xFE;
constexpr Bytes exifSignature("Exif\0\0", 6);

// The application segments that carry the picture's appearance; every other one (EXIF, XMP,
// IPTC, maker data, multi-picture previews) and every comment is left out.
struct KeptApplication {
    unsigned marker;
    Bytes signature;
};
constexpr std::array keptApplications{
    KeptApplication{0xE0, Bytes("JFIF\0", 5)},
    KeptApplication{0xE2, Bytes("ICC_PROFILE\0", 12)},
    KeptApplication{0xEE, Bytes("Adobe", 5)},
};

bool keptSegment(unsigned marker, Bytes payload) {
    if (marker == comment) {
        return false;
    }
    if (marker < firstApplication || marker > lastApplication) {
        return true;
    }
    return std::any_of(keptApplications.begin(), keptApplications.end(),
                       [&](const KeptApplication& kept) {
                           return kept.marker == marker && payload.starts_with(kept.signature);
                       });
}

bool standalone(unsigned marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The end of entropy-coded data starting at pos: the next 0xFF that begins a marker (not a
// stuffed 0x00 or a restart marker). None when the file ends first.
std::optional<std::size_t> endOfScanData(Bytes jpeg, std::size_t pos) {
    while (pos + 1 < jpeg.size()) {
        if (byteAt(jpeg, pos) != 0xFF) {
            ++pos;
            continue;
        }
        const unsigned next = byteAt(jpeg, pos + 1);
        if (next == 0x00 || standalone(next)) {
            pos += 2;
        } else if (next == 0xFF) {
            ++pos;
        } else {
            return pos;
        }
    }
    return std::nullopt;
}

class JpegRewriter {
  public:
    explicit JpegRewriter(Bytes jpeg) : in_(jpeg) {}

    std::optional<std::string> run() {
        if (in_.size() < 4 || byteAt(in_, 0) != 0xFF || byteAt(in_, 1) != startOfImage) {
            return std::nullopt;
        }
        out_.assign(in_.substr(0, 2));
        std::size_t pos = 2;
        for (;;) {
            if (inScan_) {
                std::optional<std::size_t> end = endOfScanData(in_, pos);
                if (!end) {
                    return std::nullopt;
                }
                out_.append(in_.substr(pos, *end - pos));
                pos = *end;
            }
            std::optional<unsigned> marker = readMarker(pos);
            if (!marker) {
                return std::nullopt;
            }
            if (*marker == endOfImage) {
                // Whatever follows the image (previews, vendor trailers) is left out.
                out_ += "\xFF\xD9";
                return finish();
            }
            if (standalone(*marker)) {
                out_ += '\xFF';
                out_ += static_cast<char>(*marker);
                continue;
            }
            if (*marker == startOfImage || !takeSegment(*marker, pos)) {
                return std::nullopt;
            }
        }
    }

  private:
    // The marker at pos after any fill bytes; pos moves past it.
    std::optional<unsigned> readMarker(std::size_t& pos) const {
        if (pos >= in_.size() || byteAt(in_, pos) != 0xFF) {
            return std::nullopt;
        }
        while (pos < in_.size() && byteAt(in_, pos) == 0xFF) {
            ++pos;
        }
        if (pos >= in_.size() || byteAt(in_, pos) == 0x00) {
            return std::nullopt;
        }
        return byteAt(in_, pos++);
    }

    // A segment with a length: kept or left out; pos moves past it.
    bool takeSegment(unsigned marker, std::size_t& pos) {
        if (pos + 2 > in_.size()) {
            return false;
        }
        const std::size_t length = bigEndian(in_, pos, 2);
        if (length < 2 || length > in_.size() - pos) {
            return false;
        }
        const Bytes payload = in_.substr(pos + 2, length - 2);
        if (keptSegment(marker, payload)) {
            out_ += '\xFF';
            out_ += static_cast<char>(marker);
            out_.append(in_.substr(pos, length));
            if (marker == firstApplication && out_.size() == 4 + length) {
                afterJfif_ = out_.size();
            }
        } else if (marker == 0xE1 && payload.starts_with(exifSignature) && !orientation_) {
            orientation_ = exifOrientation(payload.substr(exifSignature.size()));
        }
        pos += length;
        inScan_ = marker == startOfScan;
        return true;
    }

    // The orientation goes back in as the first segment after the JFIF header (or after the
    // start of the image without one).
    std::string finish() {
        if (turned(orientation_)) {
            std::string exif(exifSignature);
            exif += orientationOnlyTiff(*orientation_);
            std::string segment = "\xFF\xE1";
            putBigEndian(segment, static_cast<std::uint32_t>(exif.size() + 2), 2);
            segment += exif;
            out_.insert(afterJfif_, segment);
        }
        return std::move(out_);
    }

    Bytes in_;
    std::string out_;
    bool inScan_ = false;
    std::size_t afterJfif_ = 2;
    std::optional<unsigned> orientation_;
};

// ---- PNG --------------------------------------------------------------------------------

constexpr Bytes pngSignature("\x89PNG\r\n\x1A\n", 8);

// Ancillary chunks that carry the picture's appearance or animation; every other ancillary
// chunk (EXIF, text, time, vendor data) is left out. Critical chunks always stay.
constexpr std::array<Bytes, 16> keptPngChunks{"tRNS", "cHRM", "gAMA", "iCCP", "sBIT", "sRGB",
                                              "cICP", "mDCV", "cLLI", "bKGD", "pHYs", "hIST",
                                              "sPLT", "acTL", "fcTL", "fdAT"};

bool keptPngChunk(Bytes type) {
    const bool critical = type[0] >= 'A' && type[0] <= 'Z';
    return critical ||
           std::find(keptPngChunks.begin(), keptPngChunks.end(), type) != keptPngChunks.end();
}

std::uint32_t crc32(Bytes bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string pngChunk(Bytes type, Bytes data) {
    std::string chunk;
    putBigEndian(chunk, static_cast<std::uint32_t>(data.size()), 4);
    const std::string typed = std::string(type) + std::string(data);
    chunk += typed;
    putBigEndian(chunk, crc32(typed), 4);
    return chunk;
}

std::optional<std::string> pngWithoutMetadata(Bytes png) {
    std::string out(pngSignature);
    std::optional<unsigned> orientation;
    std::optional<std::size_t> firstData;
    for (std::size_t pos = pngSignature.size();;) {
        if (png.size() - pos < 12) {
            return std::nullopt;
        }
        const std::size_t length = bigEndian(png, pos, 4);
        if (length > png.size() - pos - 12) {
            return std::nullopt;
        }
        const Bytes type = png.substr(pos + 4, 4);
        const Bytes chunk = png.substr(pos, length + 12);
        pos += length + 12;
        if (type == "IDAT" && !firstData) {
            firstData = out.size();
        }
        if (type == "eXIf") {
            orientation = exifOrientation(chunk.substr(8, length));
        } else if (keptPngChunk(type)) {
            out += chunk;
        }
        if (type == "IEND") {
            if (!firstData) {
                return std::nullopt;
            }
            if (turned(orientation)) {
                out.insert(*firstData, pngChunk("eXIf", orientationOnlyTiff(*orientation)));
            }
            return out;
        }
    }
}

// ---- GIF --------------------------------------------------------------------------------

constexpr unsigned gifExtension = 0x21;
constexpr unsigned gifImage = 0x2C;
constexpr unsigned gifTrailer = 0x3B;
constexpr unsigned applicationLabel = 0xFF;
constexpr unsigned commentLabel = 0xFE;

// Application blocks that steer the animation or hold the colour profile; others (XMP and
// vendor data) are left out, as are comments.
constexpr std::array<Bytes, 3> keptGifApplications{"NETSCAPE2.0", "ANIMEXTS1.0", "ICCRGBG1012"};

// The end of a chain of data sub-blocks starting at pos (past its zero terminator).
std::optional<std::size_t> endOfSubBlocks(Bytes gif, std::size_t pos) {
    while (pos < gif.size()) {
        const std::size_t size = byteAt(gif, pos);
        if (size == 0) {
            return pos + 1;
        }
        pos += 1 + size;
    }
    return std::nullopt;
}

std::size_t colourTableSize(unsigned packed) {
    return (packed & 0x80) != 0 ? 3u << ((packed & 0x07) + 1) : 0;
}

bool keptGifExtension(Bytes gif, std::size_t label) {
    const unsigned kind = byteAt(gif, label);
    if (kind == commentLabel) {
        return false;
    }
    if (kind != applicationLabel) {
        return true;
    }
    const Bytes identifier = gif.substr(label + 1, 12);
    return std::any_of(keptGifApplications.begin(), keptGifApplications.end(), [&](Bytes kept) {
        return identifier.size() == 12 && byteAt(identifier, 0) == 11 &&
               identifier.substr(1) == kept;
    });
}

// The end of the block at pos (an image or an extension), none when it runs past the file.
std::optional<std::size_t> endOfGifBlock(Bytes gif, std::size_t pos) {
    if (byteAt(gif, pos) == gifExtension) {
        return pos + 2 <= gif.size() ? endOfSubBlocks(gif, pos + 2) : std::nullopt;
    }
    constexpr std::size_t descriptorSize = 10;
    if (gif.size() - pos < descriptorSize + 1) {
        return std::nullopt;
    }
    const std::size_t table = colourTableSize(byteAt(gif, pos + 9));
    const std::size_t data = pos + descriptorSize + table + 1; // past the LZW code size
    return data <= gif.size() ? endOfSubBlocks(gif, data) : std::nullopt;
}

std::optional<std::string> gifWithoutMetadata(Bytes gif) {
    constexpr std::size_t headerSize = 13;
    if (gif.size() < headerSize) {
        return std::nullopt;
    }
    std::size_t pos = headerSize + colourTableSize(byteAt(gif, 10));
    if (pos > gif.size()) {
        return std::nullopt;
    }
    std::string out(gif.substr(0, pos));
    while (pos < gif.size()) {
        const unsigned kind = byteAt(gif, pos);
        if (kind == gifTrailer) {
            out += static_cast<char>(gifTrailer);
            return out;
        }
        if (kind != gifExtension && kind != gifImage) {
            return std::nullopt;
        }
        std::optional<std::size_t> end = endOfGifBlock(gif, pos);
        if (!end || *end > gif.size()) {
            return std::nullopt;
        }
        if (kind == gifImage || keptGifExtension(gif, pos + 1)) {
            out.append(gif.substr(pos, *end - pos));
        }
        pos = *end;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> withoutMetadata(std::string_view file) {
    if (file.starts_with("\xFF\xD8\xFF")) {
        return JpegRewriter(file).run();
    }
    if (file.starts_with(pngSignature)) {
        return pngWithoutMetadata(file);
    }
    if (file.starts_with("GIF87a") || file.starts_with("GIF89a")) {
        return gifWithoutMetadata(file);
    }
    return std::nullopt;
}

} // namespace twk
