#pragma once

// The calling convention of libtwimg.so, shared by the library and its callers.
//
// The library exports three C functions, "c" (convert), "m" (version) and "i" (identify).
// Each takes a null-terminated vector of null-terminated strings whose first string names
// the operation. The answer is a text that replaces that first string, in the buffer it
// points to; the buffer holds twimgBufferSize bytes. An answer beginning with "IERR-Fatal"
// is a failure; one beginning with "IERR-Fatal-System: " failed for a reason of the system
// (a full disk, a missing permission) that follows, not because of the image. The return value is 0
// for success and 1 for failure, matching the answer.

#ifdef __cplusplus
extern "C" {
#endif

enum { twimgBufferSize = 4096 };

typedef int (*TwimgEntryPoint)(char** vector);

#ifdef __cplusplus
}
#endif
