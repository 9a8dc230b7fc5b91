#pragma once
// Whole-file reads of outside files, with a size cap. Only regular files are
// read; a FIFO or a device in the way never blocks nor streams forever.
#include <cstddef>
#include <filesystem>
#include <string>

namespace core {

// Reads all of `file` into `out`. Returns 0, or why not as an errno value:
// ENOENT (no such file), EISDIR / EINVAL (a folder / not a regular file),
// EFBIG (more than `maxBytes`), or what open or read said.
int ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, std::string& out);

// A text for the value ReadWholeFile gave ("larger than 4 MiB" for EFBIG).
std::string ReadErrorText(int err, size_t maxBytes);

}  // namespace core
