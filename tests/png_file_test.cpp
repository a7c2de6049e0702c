// Writing a picture never destroys what it did not make: regular files are replaced only by a
// complete new one, devices, FIFOs and links stay what they were, and a failure says why.
#include "form/desktop/png_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "form/desktop/file_write.h"
#include "tests/test_util.h"

namespace {

using test_util::Slurp;

// A picture that does not compress: far larger than a pipe's buffer or a tiny disk as a PNG.
std::vector<uint32_t> Noise(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  uint32_t s = 12345;
  for (uint32_t& p : px) {
    s = s * 1664525u + 1013904223u;
    p = s >> 8;
  }
  return px;
}

void Put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The names in a folder, sorted, "." and ".." left out.
std::string Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string all;
  for (const auto& n : names) all += n + " ";
  return all;
}

// The picture read back equals `px`.
bool Holds(const std::string& path, int w, int h, const std::vector<uint32_t>& px) {
  int rw = 0, rh = 0;
  std::vector<uint32_t> got;
  return form::ReadPng(path, rw, rh, got) && rw == w && rh == h && got == px;
}

// Runs `fn` in a child process and returns the text it returns ("crash" when it died).
std::string InChild(const std::function<std::string()>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string text = fn();
    [[maybe_unused]] const ssize_t n = write(fds[1], text.data(), text.size());
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "crash, signal " + std::to_string(WTERMSIG(status));
  return text;
}

class PngWrite : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = testing::TempDir() + "pngwrite_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
  }
  void TearDown() override {
    chmod(dir_.c_str(), 0755);
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
  const std::vector<uint32_t> small_ = Noise(16, 8);
  const std::vector<uint32_t> big_ = Noise(512, 512);  // about 780 kB as a PNG
};

TEST_F(PngWrite, NewAndExistingFilesGetTheWholePictureAndNothingElseIsLeft) {
  const std::string path = dir_ + "a.png";
  std::string reason;
  ASSERT_TRUE(form::WritePng(path, 16, 8, small_.data(), &reason)) << reason;
  EXPECT_TRUE(Holds(path, 16, 8, small_));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  // Over an existing file: its permissions stay, and no temporary file is left beside it.
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(form::WritePng(path, 512, 512, big_.data(), &reason)) << reason;
  EXPECT_TRUE(Holds(path, 512, 512, big_));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(dir_), "a.png ");
}

// A link stays a link: the file it leads to gets the picture, a dangling one gets it made.
TEST_F(PngWrite, SymbolicLinksAreFollowedAndKept) {
  Put(dir_ + "real.png", "old");
  ASSERT_EQ(symlink("real.png", (dir_ + "link.png").c_str()), 0);
  ASSERT_EQ(symlink("later.png", (dir_ + "dangling.png").c_str()), 0);
  std::string reason;
  ASSERT_TRUE(form::WritePng(dir_ + "link.png", 16, 8, small_.data(), &reason)) << reason;
  ASSERT_TRUE(form::WritePng(dir_ + "dangling.png", 16, 8, small_.data(), &reason)) << reason;
  for (const char* link : {"link.png", "dangling.png"}) {
    struct stat st;
    ASSERT_EQ(lstat((dir_ + link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
  EXPECT_TRUE(Holds(dir_ + "real.png", 16, 8, small_));
  EXPECT_TRUE(Holds(dir_ + "later.png", 16, 8, small_));
  EXPECT_EQ(Listing(dir_), "dangling.png later.png link.png real.png ");

  ASSERT_EQ(symlink("loop.png", (dir_ + "loop.png").c_str()), 0);
  EXPECT_FALSE(form::WritePng(dir_ + "loop.png", 16, 8, small_.data(), &reason));
  EXPECT_EQ(reason, std::strerror(ELOOP));
}

// A link the kernel will not let this program follow is not followed, and the file it leads
// to keeps what it held. Here the link is on a mount that follows none, a refusal the kernel
// makes whatever the system's settings; the program used to read the link and go there itself.
TEST_F(PngWrite, ALinkOnAMountThatFollowsNoneLeavesItsFileAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a mount";
  const std::string victim = dir_ + "victim";
  Put(victim, "theirs");
  const std::string folder = dir_ + "mnt/";
  mkdir(folder.c_str(), 0755);
  const std::string result = InChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "skip: no mount namespace";
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSYMFOLLOW, "size=1024k") != 0)
      return "skip: no tmpfs that follows no links";
    std::string out;
    for (const std::string& to : {victim, dir_ + "made.png"}) {
      const std::string link = folder + "a.png";
      unlink(link.c_str());
      if (symlink(to.c_str(), link.c_str()) != 0) return "no link";
      std::string reason, check;
      const bool ok = form::WritePng(link, 16, 8, small_.data(), &reason);
      const bool can = form::CanWriteFile(link, &check);
      out += (ok ? std::string("written") : reason) + "|" + (can ? "can" : check) + "|";
    }
    return out;
  });
  if (result.rfind("skip", 0) == 0) GTEST_SKIP() << result;
  const std::string refused = std::string(std::strerror(ELOOP)) + "|" + std::strerror(ELOOP) + "|";
  EXPECT_EQ(result, refused + refused);
  EXPECT_EQ(Slurp(victim), "theirs");
  EXPECT_EQ(Listing(dir_), "mnt victim ");
}

// The case the kernel's rule is for: a link planted by another user in a world-writable sticky
// folder, aimed at a program run by root. Only where the kernel protects such links.
TEST_F(PngWrite, ALinkPlantedInAStickyFolderLeavesItsFileAlone) {
  std::ifstream protect("/proc/sys/fs/protected_symlinks");
  int level = 0;
  if (!(protect >> level) || level == 0) GTEST_SKIP() << "the kernel follows every link here";
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a link of another user's";
  const std::string victim = dir_ + "victim";
  Put(victim, "theirs");
  const std::string sticky = dir_ + "sticky/";
  mkdir(sticky.c_str(), 0755);
  chmod(sticky.c_str(), 01777);
  const std::string planted = sticky + "b.png";
  ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
  ASSERT_EQ(lchown(planted.c_str(), 12345, 12345), 0);
  std::string reason;
  EXPECT_FALSE(form::WritePng(planted, 16, 8, small_.data(), &reason));
  EXPECT_EQ(reason, std::strerror(EACCES));
  EXPECT_FALSE(form::CanWriteFile(planted, &reason));
  EXPECT_EQ(Slurp(victim), "theirs");
  struct stat st;
  ASSERT_EQ(lstat(planted.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Devices are written into and never removed: the null device takes the picture, the full
// one refuses it with the system's reason. As root, nodes of our own (the system's would be
// at stake should the writer remove its target); otherwise the system's, which we cannot remove.
TEST_F(PngWrite, DevicesAreWrittenStraightAndKept) {
  std::string null_dev = "/dev/null", full_dev = "/dev/full";
  if (geteuid() == 0) {
    null_dev = dir_ + "mynull";
    full_dev = dir_ + "myfull";
    ASSERT_EQ(mknod(null_dev.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(full_dev.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  std::string reason;
  EXPECT_TRUE(form::WritePng(null_dev, 512, 512, big_.data(), &reason)) << reason;
  EXPECT_FALSE(form::WritePng(full_dev, 512, 512, big_.data(), &reason));
  EXPECT_EQ(reason, "No space left on device");
  for (const std::string& dev : {null_dev, full_dev}) {
    struct stat st;
    ASSERT_EQ(lstat(dev.c_str(), &st), 0) << dev << " was removed";
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << dev;
  }
}

// A FIFO gets the whole picture when read to the end; when its reader goes away early, the
// write fails with the reason (the program is not killed by SIGPIPE) and the FIFO stays.
TEST_F(PngWrite, FifosAreWrittenStraightAndKeptWhateverTheReaderDoes) {
  const std::string fifo = dir_ + "pipe.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string copy = dir_ + "copy.png";
  std::thread reader([&] { Put(copy, Slurp(fifo)); });
  std::string reason;
  EXPECT_TRUE(form::WritePng(fifo, 512, 512, big_.data(), &reason)) << reason;
  reader.join();
  EXPECT_TRUE(Holds(copy, 512, 512, big_));

  std::thread quitter([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char byte;
    [[maybe_unused]] const ssize_t n = read(fd, &byte, 1);
    close(fd);
  });
  const bool ok = form::WritePng(fifo, 512, 512, big_.data(), &reason);
  quitter.join();
  EXPECT_FALSE(ok);
  EXPECT_EQ(reason, "Broken pipe");
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Failures name the system's reason and leave the folder as it was.
TEST_F(PngWrite, FailuresGiveTheReasonAndLeaveNothingBehind) {
  mkdir((dir_ + "sub").c_str(), 0755);
  struct Case {
    std::string path;
    int error;
  } cases[] = {{dir_ + "sub", EISDIR},
               {dir_ + "missing/a.png", ENOENT},
               {dir_ + "sub/" + std::string(300, 'x') + ".png", ENAMETOOLONG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason;
    EXPECT_FALSE(form::WritePng(c.path, 16, 8, small_.data(), &reason));
    EXPECT_EQ(reason, std::strerror(c.error));
  }
  EXPECT_EQ(Listing(dir_), "sub ");
  EXPECT_EQ(Listing(dir_ + "sub"), "");
}

// A write that fails half-way (here at a file size limit), or a program killed half-way, keeps
// the old picture as it was and leaves no partial file.
TEST_F(PngWrite, AFailedWriteKeepsTheOldFileIntact) {
  const std::string path = dir_ + "keep.png";
  Put(path, "the old picture");
  const std::string result = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string reason;
    return form::WritePng(path, 512, 512, big_.data(), &reason) ? "written" : reason;
  });
  EXPECT_EQ(result, std::strerror(EFBIG));
  EXPECT_EQ(Slurp(path), "the old picture");
  EXPECT_EQ(Listing(dir_), "keep.png ");

  // Killed half-way (the limit's own signal, left to end the process): still the old picture,
  // and no partial file beside it.
  const std::string killed = InChild([&] {
    const rlimit limit{64 * 1024, 64 * 1024}, no_core{0, 0};
    setrlimit(RLIMIT_FSIZE, &limit);
    setrlimit(RLIMIT_CORE, &no_core);
    std::string reason;
    return form::WritePng(path, 512, 512, big_.data(), &reason) ? "written" : reason;
  });
  EXPECT_EQ(killed, "crash, signal " + std::to_string(SIGXFSZ));
  EXPECT_EQ(Slurp(path), "the old picture");
  EXPECT_EQ(Listing(dir_), "keep.png ");
}

// A folder we may not write in: the old file stays and the reason is given. Root may write
// anywhere, so there the folder is a read-only tmpfs of a mount namespace of the child's own.
// A full disk: a tiny tmpfs, the same way.
TEST_F(PngWrite, ReadOnlyFolderAndFullDiskKeepTheOldFile) {
  const std::string folder = dir_ + "mnt/";
  mkdir(folder.c_str(), 0755);
  const std::string path = folder + "keep.png";
  // In the child: a fresh folder (a tmpfs of `kb` kB when root), the old file, `prepare`,
  // the write; the outcome as text.
  const auto attempt = [&](int kb, bool read_only) {
    return InChild([&]() -> std::string {
      if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
          return "skip: no mount namespace";
        const std::string size = "size=" + std::to_string(kb) + "k";
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return "skip: no tmpfs";
      } else if (!read_only) {
        return "skip: not root, no tmpfs";
      }
      Put(path, "the old picture");
      if (read_only && geteuid() == 0 &&
          mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("skip: no read-only remount");
      if (read_only && geteuid() != 0) chmod(folder.c_str(), 0555);
      std::string reason;
      const bool ok = form::WritePng(path, 512, 512, big_.data(), &reason);
      return (ok ? std::string("written") : reason) + "|" + Slurp(path) + "|" + Listing(folder);
    });
  };
  const std::string kept = "|the old picture|keep.png ";
  std::string r = attempt(1024, true);
  if (r.rfind("skip", 0) == 0) GTEST_SKIP() << r;
  EXPECT_TRUE(r == std::strerror(EROFS) + kept || r == std::strerror(EACCES) + kept) << r;
  r = attempt(64, false);
  if (r.rfind("skip", 0) == 0) GTEST_SKIP() << r;
  EXPECT_EQ(r, std::strerror(ENOSPC) + kept);
}

TEST_F(PngWrite, ADashWritesToStandardOutput) {
  const std::string out = dir_ + "out.png";
  const std::string result = InChild([&] {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    close(fd);
    std::string reason;
    return form::WritePng("-", 16, 8, small_.data(), &reason) ? "written" : reason;
  });
  EXPECT_EQ(result, "written");
  EXPECT_TRUE(Holds(out, 16, 8, small_));
  EXPECT_EQ(Listing(dir_), "out.png ");
}

}  // namespace
