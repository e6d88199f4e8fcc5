#pragma once
// The bytes of one open file, read front to back. The readers of this folder
// take their input through it, so that they read a file on disk, a file held
// in memory and a fuzzer's chunks alike; the game's file service hands out
// the same kind of stream.

#include <QtGlobal>

namespace hn {

class InputStream {
public:
    virtual ~InputStream() = default;
    // Copies up to `max` bytes into `data`. Returns the number copied, 0 at the
    // end of the file, or -1 when the file could not be read.
    virtual qint64 read(char* data, qint64 max) = 0;
};

} // namespace hn
