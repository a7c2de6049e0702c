// Where Ctrl+S puts a picture: the pictures folder as the desktop names it, a name of its own
// each time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

TEST_F(Files, PicturePathNamesTheProgramAndTheTimeAndNeverAnExistingFile) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t when = 1797440462;  // 2026-12-16 17:01:02 UTC
  const std::string first = dir_ + "/vorn-2026-12-16-170102.png";
  EXPECT_EQ(form::PicturePath(dir_, "vorn", when), first);
  EXPECT_EQ(form::PicturePath(dir_ + "/", "vorn", when), first);
  std::ofstream(first) << "x";
  EXPECT_EQ(form::PicturePath(dir_, "vorn", when), dir_ + "/vorn-2026-12-16-170102-2.png");
  std::ofstream(dir_ + "/vorn-2026-12-16-170102-2.png") << "x";
  EXPECT_EQ(form::PicturePath(dir_, "vorn", when), dir_ + "/vorn-2026-12-16-170102-3.png");
}

}  // namespace
