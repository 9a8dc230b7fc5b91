/*
 * Reads into a local string first, so the caller's text is replaced only on success and stays as
 * it was after a logged failure.
 */
#include "host/TextFile.h"

#include "core/util/FileRead.h"
#include "core/util/Log.h"

namespace host {

bool ReadSmallTextFile(const std::filesystem::path& file, std::string& out) {
  std::string text;
  if (int err = core::ReadWholeFile(file, kMaxHostFileBytes, text); err != 0) {
    core::Log::Warning("cannot read " + file.string() + ": " + core::ReadErrorText(err, kMaxHostFileBytes));
    return false;
  }
  out = std::move(text);
  return true;
}

}  // namespace host
