// Where Ctrl+S puts a picture: the pictures folder as the desktop names it, a name of its own
// each time, never one that is taken, even by a window saving at the same moment.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "form/desktop/png_file.h"
#include "form/desktop/save_picture.h"

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "form_files_" + std::to_string(getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str());
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(Files, PicturesFolderFromTheEnvironmentThenUserDirsThenHome) {
  const std::string home = dir_ + "/home", config = dir_ + "/config";
  std::system(
      ("mkdir -p '" + home + "/.config' '" + home + "/Bilder' '" + dir_ + "/pics' '" + config + "'")
          .c_str());
  const std::string user_dirs = home + "/.config/user-dirs.dirs";
  struct Case {
    const char* env;         // XDG_PICTURES_DIR, null: unset
    const char* xdg_config;  // XDG_CONFIG_HOME, null: unset
    std::string file;        // the user-dirs.dirs there; empty: none
    std::string expected;
  } cases[] = {
      {"pics", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", dir_ + "/pics"},
      {"missing", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"", nullptr, "# comment\nXDG_MUSIC_DIR=\"$HOME/x\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       home + "/Bilder"},
      {nullptr, nullptr, "XDG_PICTURES_DIR=\"" + dir_ + "/pics\"\n", dir_ + "/pics"},
      {nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", home},
      {nullptr, nullptr, "XDG_PICTURES_DIR=\"relative\"\n", home},
      {nullptr, nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\n", home},  // no closing quote
      {nullptr, nullptr, "", home},
      {nullptr, "config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    setenv("HOME", home.c_str(), 1);
    if (c.env)
      setenv("XDG_PICTURES_DIR", *c.env ? (dir_ + "/" + c.env).c_str() : "", 1);
    else
      unsetenv("XDG_PICTURES_DIR");
    std::remove(user_dirs.c_str());
    std::remove((config + "/user-dirs.dirs").c_str());
    if (c.xdg_config)
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    if (!c.file.empty())
      std::ofstream(c.xdg_config ? config + "/user-dirs.dirs" : user_dirs) << c.file;
    EXPECT_EQ(form::PicturesFolder(), c.expected);
  }
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Files, PicturePathNamesTheProgramAndTheTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t when = 1797440462;  // 2026-12-16 17:01:02 UTC
  const std::string first = dir_ + "/vorn-2026-12-16-170102.png";
  EXPECT_EQ(form::PicturePath(dir_, "vorn", when), first);
  EXPECT_EQ(form::PicturePath(dir_ + "/", "vorn", when, 1), first);
  EXPECT_EQ(form::PicturePath(dir_, "vorn", when, 2), dir_ + "/vorn-2026-12-16-170102-2.png");
  EXPECT_EQ(form::PicturePath(dir_, "vorn", when, 13), dir_ + "/vorn-2026-12-16-170102-13.png");
}

// A picture of its own for each saver: 4 x 4 pixels of one colour.
form::DrawingArea Plain(uint32_t colour) {
  return [colour](std::vector<uint32_t>& px, int& w, int& h) {
    w = h = 4;
    px.assign(16, colour);
    return true;
  };
}

uint32_t ColourIn(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  return form::ReadPng(path, w, h, px) && w == 4 && h == 4 ? px[0] : 0xffffffff;
}

// Windows saving at the same moment (mostly within one second, so under one name): each
// picture gets a file of its own, none replaces another, and each says where it went.
TEST_F(Files, PicturesSavedAtOnceNeverReplaceOneAnother) {
  setenv("XDG_PICTURES_DIR", dir_.c_str(), 1);
  constexpr int kSavers = 8, kRounds = 4;
  std::vector<std::string> paths(kSavers * kRounds);
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> ready{0};
    std::vector<std::thread> savers;
    for (int i = 0; i < kSavers; ++i)
      savers.emplace_back([&, i] {
        const int k = round * kSavers + i;
        ++ready;
        while (ready < kSavers) std::this_thread::yield();
        paths[k] = form::SavePicture("vorn", Plain(0x010101u * static_cast<uint32_t>(k + 1)));
      });
    for (std::thread& t : savers) t.join();
  }
  unsetenv("XDG_PICTURES_DIR");
  std::set<std::string> distinct;
  for (int k = 0; k < kSavers * kRounds; ++k) {
    SCOPED_TRACE(paths[k]);
    ASSERT_FALSE(paths[k].empty());
    EXPECT_EQ(paths[k].compare(0, dir_.size() + 6, dir_ + "/vorn-"), 0);
    EXPECT_EQ(ColourIn(paths[k]), 0x010101u * static_cast<uint32_t>(k + 1));
    distinct.insert(paths[k]);
  }
  EXPECT_EQ(distinct.size(), paths.size());
  EXPECT_EQ(std::system(
                ("test $(ls -A '" + dir_ + "' | wc -l) = " + std::to_string(paths.size())).c_str()),
            0)
      << "a file besides the pictures, or one missing";
}

// Whatever holds a picture's name is left alone, a link above all (it could lead to any file):
// the picture takes the next free name.
TEST_F(Files, ANameTakenByAFileOrALinkIsLeftAlone) {
  setenv("XDG_PICTURES_DIR", dir_.c_str(), 1);
  const std::time_t now = std::time(nullptr);
  const std::string victim = dir_ + "/victim";
  std::ofstream(victim) << "theirs";
  // The names of this second and the next, should the clock tick while the test runs.
  for (std::time_t t : {now, now + 1}) {
    std::ofstream(form::PicturePath(dir_, "idler", t, 1)) << "old";
    ASSERT_EQ(symlink(victim.c_str(), form::PicturePath(dir_, "idler", t, 2).c_str()), 0);
    ASSERT_EQ(symlink("gone", form::PicturePath(dir_, "idler", t, 3).c_str()), 0);
  }
  const std::string path = form::SavePicture("idler", Plain(0x123456));
  unsetenv("XDG_PICTURES_DIR");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(path == form::PicturePath(dir_, "idler", now, 4) ||
              path == form::PicturePath(dir_, "idler", now + 1, 4))
      << path;
  EXPECT_EQ(ColourIn(path), 0x123456u);
  std::ifstream in(victim);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "theirs");
  struct stat st;
  EXPECT_NE(lstat((dir_ + "/gone").c_str(), &st), 0) << "a file was made through a link";
}

}  // namespace
