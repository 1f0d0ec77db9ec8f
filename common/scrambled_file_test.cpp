/*
 * Writes scrambled files into a test folder and compares both their raw bytes and their decoded
 * text with what is expected. The raw side comes from readPlainFile and is held against
 * scrambleText, so file and in-memory scrambling must agree. Other tests vary the sizes of reads
 * and writes, since the key has to carry over from one call to the next.
 */
#include "common/atomic_file.h"
#include "common/folder_test_support.h"
#include "common/scrambled_file.h"

#include <gtest/gtest.h>

namespace twk {
namespace {

std::string allBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

// Returns the bytes as they stand on disk; the file is closed before they are read.
std::string writeScrambled(const std::string& path, const std::string& text) {
    ScrambledFile file;
    EXPECT_TRUE(file.open(path, ScrambledFile::Mode::create));
    EXPECT_TRUE(file.write(text));
    EXPECT_TRUE(file.close());
    return readPlainFile(path).value();
}

TEST(ScrambledFile, AllByteValuesRoundTripAndAreScrambledOnDisk) {
    TestDir dir;
    std::string path = dir.file("f.bin");
    std::string onDisk = writeScrambled(path, allBytes());
    ASSERT_EQ(onDisk.size(), 256u);
    EXPECT_NE(onDisk, allBytes());
    // The first byte is XORed with the initial key, the second with the key after one step.
    EXPECT_EQ(static_cast<unsigned char>(onDisk[0]), ScrambleKey::initialKey);
    // The second key is 0xA7 + 0x3D = 0xE4, so the byte 1 is stored as 0xE5.
    EXPECT_EQ(static_cast<unsigned char>(onDisk[1]),
              (1 ^ (ScrambleKey::initialKey + ScrambleKey::keyStep)) & 0xFF);
    EXPECT_EQ(readScrambledFile(path).value(), allBytes());
}

TEST(ScrambledFile, ReadInPiecesEqualsOneRead) {
    TestDir dir;
    std::string path = dir.file("f.bin");
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += static_cast<char>(i * 7);
    }
    writeScrambled(path, text);
    ScrambledFile file;
    ASSERT_TRUE(file.open(path, ScrambledFile::Mode::read));
    EXPECT_EQ(file.length().value(), 1000u);
    std::string pieces;
    // The first four pieces take 271 bytes; the last asks for 4096 and gets the remaining 729.
    for (std::size_t piece : {1u, 3u, 250u, 17u, 4096u}) {
        std::string buffer(piece, '\0');
        Result<std::size_t> got = file.read(buffer.data(), piece);
        ASSERT_TRUE(got);
        pieces.append(buffer.data(), got.value());
    }
    EXPECT_EQ(pieces, text);
    EXPECT_EQ(file.read(pieces.data(), 1).value(), 0u);
}

TEST(ScrambledFile, WritesInPiecesContinueTheKeyStream) {
    TestDir dir;
    std::string path = dir.file("f.bin");
    ScrambledFile file;
    ASSERT_TRUE(file.open(path, ScrambledFile::Mode::create));
    ASSERT_TRUE(file.write("abc"));
    ASSERT_TRUE(file.write("defgh"));
    ASSERT_TRUE(file.close());
    // Had the second write restarted the key, "defgh" would differ from the tail of the text
    // scrambled as a whole.
    EXPECT_EQ(readPlainFile(path).value(), scrambleText("abcdefgh"));
}

TEST(ScrambledFile, LargeWriteIsSplitAndReadsBackIntact) {
    TestDir dir;
    std::string path = dir.file("big.bin");
    // More than two times maxWriteChunk, so the write is split into three chunks.
    std::string text(100000, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i * 31 alone repeats every 256 bytes; mixing in the block number makes neighbouring
        // blocks differ, so a misplaced one would show.
        text[i] = static_cast<char>((i * 31) ^ (i >> 8));
    }
    std::string onDisk = writeScrambled(path, text);
    EXPECT_EQ(onDisk, scrambleText(text));
    EXPECT_EQ(readScrambledFile(path).value(), text);
}

TEST(ScrambledFile, ReopeningRestartsTheKey) {
    TestDir dir;
    std::string path = dir.file("f.bin");
    writeScrambled(path, "first");
    ScrambledFile file;
    ASSERT_TRUE(file.open(path, ScrambledFile::Mode::read));
    char buffer[2];
    ASSERT_TRUE(file.read(buffer, 2));
    // Opened again without a close, after two bytes have moved the key: both position and key must
    // start over for "first" to come back.
    ASSERT_TRUE(file.open(path, ScrambledFile::Mode::read));
    EXPECT_EQ(file.readAll().value(), "first");
}

TEST(ScrambledFile, FailuresCarryThePathAndTheSystemReason) {
    TestDir dir;
    ScrambledFile file;
    Status missing = file.open(dir.file("missing.ini"), ScrambledFile::Mode::read);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.ini"), std::string::npos);
    EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos);
    // Write mode does not create the file, so it is still missing here; create mode in turn makes
    // no folders.
    EXPECT_FALSE(file.open(dir.file("missing.ini"), ScrambledFile::Mode::write));
    EXPECT_FALSE(file.open(dir.file("no/folder.ini"), ScrambledFile::Mode::create));
    // The failed open left no descriptor, so the write is refused.
    EXPECT_FALSE(file.write("x"));
}

} // namespace
} // namespace twk
