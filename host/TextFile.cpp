#include "host/TextFile.h"

#include <fstream>
#include <system_error>

#include "core/util/Log.h"

namespace host {

bool ReadSmallTextFile(const std::filesystem::path& file, std::string& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    core::Log::Warning("cannot read " + file.string() + ": not a file");
    return false;
  }
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxHostFileBytes) {
    core::Log::Warning("cannot read " + file.string() + (ec ? ": " + ec.message() : ": larger than 1 MiB"));
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size)) && !in.eof()) {
    core::Log::Warning("cannot read " + file.string());
    return false;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  out = std::move(text);
  return true;
}

}  // namespace host
