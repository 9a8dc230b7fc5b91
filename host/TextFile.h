#pragma once
// Reads a small text file the host side ships or is pointed at, with a size
// cap so a wrong path (a device, a huge file) cannot stall the game.
#include <filesystem>
#include <string>

namespace host {

inline constexpr size_t kMaxHostFileBytes = 1024 * 1024;

// False (after logging) when the file is missing, not a regular file, too
// big or unreadable.
bool ReadSmallTextFile(const std::filesystem::path& file, std::string& out);

}  // namespace host
