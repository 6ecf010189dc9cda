// The file-opening wrappers the store and the analytics file go through
// (ReadBoundedFile, OpenForAppend, WriteAll): a file of the fuzzer's bytes,
// or a FIFO, a folder or nothing in its place, and one call of the file
// layer failing with a chosen error. A read gives the file's text exactly
// or a reason, never more than the cap; an open for appending gives a
// descriptor only for a regular file, and what is appended lands at its end.
#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/posix/AtomicFile.h"
#include "engine/platform/posix/FaultyFileLayer.h"
#include "engine/platform/posix/MemoryFileLayer.h"

namespace {

constexpr int kErrors[] = {EIO, EINTR, ENOSPC, EACCES, EMFILE, ENOENT, EAGAIN, ENXIO};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int kind = data[0] % 4;  // 0 a file, 1 a FIFO, 2 a folder, 3 nothing
    const auto op = static_cast<engine::FileOp>(data[1] % static_cast<int>(engine::FileOp::kCount));
    const int nth = data[2] % 4;  // 0: no failure
    const int error = kErrors[data[3] % (sizeof kErrors / sizeof kErrors[0])];
    const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::size_t cap = text.empty() ? 0 : static_cast<std::size_t>(data[4 % size]) * 16;

    const std::filesystem::path folder = "/data", file = folder / "analytics.jsonl";
    engine::MemoryFileLayer memory;
    memory.MakeFolders(folder);
    if (kind == 0) memory.Put(file, text);
    if (kind == 1) memory.PutFifo(file);
    if (kind == 2) memory.MakeFolders(file);
    engine::FaultyFileLayer files(memory);
    if (nth > 0) files.FailCall(op, nth, error);

    const engine::FileRead read = engine::ReadBoundedFile(files, file, cap);
    switch (read.status) {
        case engine::ReadStatus::Ok:
            if (kind != 0 || read.text != text || read.text.size() > cap) std::abort();
            break;
        case engine::ReadStatus::NotRegular:
            if (kind != 1) std::abort();
            break;
        case engine::ReadStatus::TooLarge:
            if (kind != 0 || text.size() <= cap) std::abort();
            break;
        case engine::ReadStatus::Missing:
            if (kind != 3 && !(nth > 0 && error == ENOENT)) std::abort();
            break;
        case engine::ReadStatus::IoError:
            if (nth == 0 && kind != 2) std::abort();
            break;
    }
    if (read.status != engine::ReadStatus::Ok && (read.error.empty() || !read.text.empty()))
        std::abort();

    std::string why;
    const int fd = engine::OpenForAppend(files, file, false, why);
    if (fd < 0) {
        if (why.empty()) std::abort();
        if (kind == 0 && nth == 0) std::abort();  // a plain file opens
        return 0;
    }
    if (kind == 1 || kind == 2) std::abort();  // only a regular file is taken
    const std::string line = "{\"event\":\"fuzz\"}\n";
    const std::string written = engine::WriteAll(files, fd, file, line);
    files.Close(fd);
    files.Heal();
    const auto after = memory.Contents(file);
    if (!after) std::abort();
    if (written.empty()) {
        const std::string before = kind == 0 ? text : std::string();
        if (*after != before + line) std::abort();
    }
    return 0;
}
