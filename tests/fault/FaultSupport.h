#pragma once
// Faults made on purpose: a data folder that is read-only or full, checked in
// a child process so the fault cannot leak into other tests; the program run
// as a whole; log lines counted by level.
//
// The folder becomes a small tmpfs in a private mount namespace (remounted
// read-only, or filled up: writes then fail with EROFS / ENOSPC as on a
// device). Where mounting is not allowed, a read-only folder is a folder
// without write permission (the child drops root first, which ignores
// permissions) and a full one a file size limit (EFBIG).
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fault {

namespace fs = std::filesystem;

enum class Folder { Writable, ReadOnly, Full };

inline const char* Name(Folder f) {
  switch (f) {
    case Folder::ReadOnly: return "read-only";
    case Folder::Full: return "full";
    default: return "writable";
  }
}

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteAll(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file below `dir` by relative path, with its bytes.
inline std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) out[fs::relative(it->path(), dir).string()] = ReadAll(it->path());
  return out;
}

// Warning and error lines of a log capture's text ("warning: ...").
inline std::vector<std::string> Complaints(const std::string& logText) {
  std::vector<std::string> out;
  std::istringstream in(logText);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) out.push_back(line);
  return out;
}

// A fresh folder under the temporary folder, removed with the object.
class TempDir {
 public:
  // In `base` (the system's temporary folder when empty).
  explicit TempDir(const fs::path& base = {}) {
    std::string tmpl = ((base.empty() ? fs::temp_directory_path() : base) / "fault-test-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  ~TempDir() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

namespace detail {

inline bool WriteProc(const char* file, const std::string& text) {
  int fd = ::open(file, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// A private mount namespace (inside a user namespace when not root) with a
// small tmpfs on `dir`.
inline bool MountScratch(const fs::path& dir) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteProc("/proc/self/setgroups", "deny");
    if (!WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0755") == 0;
}

inline void FillUp(const fs::path& dir) {
  int fd = ::open((dir / ".filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  static const char block[4096] = {};
  while (::write(fd, block, sizeof block) > 0) {
  }
  ::close(fd);
}

}  // namespace detail

// What a child reported: empty `problems` when every check held.
struct ChildResult {
  bool ran = false;       // the child finished on its own
  std::string problems;   // one line per broken promise
  std::string how;        // how the fault was made
};

// Runs `body` in a child process where `dir` holds what `prepare` wrote and
// then has the fault. `body` returns its problems (empty: all is well); it
// must not use gtest assertions (they would not reach this process).
inline ChildResult InFaultyFolder(const fs::path& dir, Folder fault, const std::function<void()>& prepare,
                                  const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {false, "pipe failed", ""};
  const pid_t pid = ::fork();
  if (pid < 0) return {false, "fork failed", ""};
  if (pid == 0) {
    ::close(fds[0]);
    std::string how = "plain folder";
    if (fault != Folder::Writable) {
      if (detail::MountScratch(dir)) {
        prepare();
        if (fault == Folder::Full) {
          detail::FillUp(dir);
          how = "tmpfs filled up";
        } else {
          ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, "size=512k");
          how = "tmpfs remounted read-only";
        }
      } else {
        prepare();
        if (fault == Folder::Full) {
          ::signal(SIGXFSZ, SIG_IGN);
          rlimit none{0, 0};
          ::setrlimit(RLIMIT_FSIZE, &none);
          how = "file size limit 0";
        } else {
          fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
          if (::geteuid() == 0) {
            ::setgroups(0, nullptr);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
          }
          how = "folder without write permission";
        }
      }
    } else {
      prepare();
    }
    std::string report = how + "\n" + body();
    for (size_t done = 0; done < report.size();) {
      ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fds[1]);
    _exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildResult r;
  r.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  size_t nl = text.find('\n');
  r.how = text.substr(0, nl);
  r.problems = nl == std::string::npos ? std::string() : text.substr(nl + 1);
  if (!r.ran)
    r.problems += WIFSIGNALED(status) ? "the child died of signal " + std::to_string(WTERMSIG(status)) + "\n"
                                      : "the child ended with status " + std::to_string(WEXITSTATUS(status)) + "\n";
  return r;
}

// The game program of this build; empty when it was not built.
inline fs::path ProgramPath() {
  fs::path p = fs::path(MAKEOVER_BINARY_DIR) / "app" / "makeover";
  std::error_code ec;
  return fs::is_regular_file(p, ec) ? p : fs::path();
}

struct ProgramRun {
  int status = -1;  // exit status; 128 + signal when killed
  std::string output;  // standard output and error together
};

// Runs the program headless with `args` and waits for it. Sanitizer options
// (leak checks included) come from the environment, as for every test.
inline ProgramRun RunProgram(const std::vector<std::string>& args, const char* logLevel = "warning") {
  ProgramRun run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    // --consent yes: these runs are about the folder, not the consent dialog.
    std::vector<std::string> all = {ProgramPath().string(), "--headless", "--consent", "yes"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("MAKEOVER_LOG", logLevel, 1);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  ::close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) run.output.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace fault
