/*
 * Reads a regular file into a string under a byte cap, and turns the resulting error number into a
 * text. The file is opened first and then examined through its descriptor, so the checks hold for
 * the very file that is read. Once it is open, each way out closes it, and a failure returns
 * before the output is touched.
 */
#include "core/util/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace core {

int ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, std::string& out) {
  // Non-blocking so that opening a FIFO does not wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    return err;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return EFBIG;
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return EFBIG;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  out = std::move(text);
  return 0;
}

std::string ReadErrorText(int err, size_t maxBytes) {
  if (err == EFBIG) {
    // Only whole mebibytes are given in MiB: 4194304 gives "4 MiB", while 1572864 stays in bytes.
    if (maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0) return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
  }
  if (err == EINVAL) return "not a regular file";
  return std::error_code(err, std::generic_category()).message();
}

}  // namespace core
