// The control session's requests as they come in: one per line, from a
// source read a block at a time (standard input). A line is kept to at most
// `keep` bytes; the rest of it is read and dropped, so an endless line cannot
// fill the memory. A read error ends the input as its end does (the session
// then closes as at the end of input, its store written) and says why; the
// line it cut short is dropped.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

class ControlInput {
public:
    // As read(2): the bytes read into `buffer`, 0 at the end, or -1 with errno set.
    using ReadFn = std::function<ssize_t(char* buffer, std::size_t size)>;

    ControlInput(ReadFn read, std::size_t keep);
    // Reads standard input (waiting when it was left non-blocking).
    static ControlInput StandardInput(std::size_t keep);

    // The next line without its line break; false at the end of the input.
    // A last line without a line break is given too.
    bool Next(std::string& line);
    // Why the input ended: empty at its end, else the read error.
    const std::string& error() const { return error_; }

    static constexpr std::size_t kBlock = 4096;

private:
    // Reads the next block; false at the end or on an error.
    bool Fill();

    ReadFn read_;
    std::size_t keep_;
    std::string block_;
    std::size_t at_ = 0;
    bool ended_ = false;
    std::string error_;
};
