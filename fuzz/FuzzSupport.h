#pragma once
// Shared by the fuzz targets: a quiet logger that still builds every line, a
// scratch folder (in memory when /dev/shm exists, since some parsers read
// files), and a check that aborts so libFuzzer keeps the input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/Engine.h"
#include "core/util/Log.h"
#include "tests/support/LinkedFolders.h"

namespace fuzz {

// A broken promise of the code under test: print it and stop, so the input
// is saved as a finding.
#define FUZZ_CHECK(cond, what)                                                 \
  do {                                                                         \
    if (!(cond)) {                                                             \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
      std::abort();                                                            \
    }                                                                          \
  } while (0)

// The component types of every folder the target links (its fuzz-libs
// line), base folders first, as the game's main adds them.
inline void RegisterFolders(core::Engine& engine) { support::RegisterLinkedFolders(engine.Types()); }

// Every log line is formatted (that code runs too) and dropped.
inline void QuietLog() {
  core::Log::SetLevel(core::LogLevel::Debug);
  core::Log::SetSink([](core::LogLevel, std::string_view) {});
}

// A fresh folder for this process, removed at exit.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "makeover-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(ScratchDir(), e);
    });
    return std::filesystem::path(tmpl);
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
