// The pictures folder as the desktop's user directories name it, and the picture written
// whole or not at all under a name of its own.
#include "form/desktop/save_picture.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "form/desktop/png_file.h"
#include "form/picture_name.h"

namespace form {
namespace {

// stat follows symbolic links, so a link to a folder counts; any failure of stat means no folder.
bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Unset and empty look the same to callers; a std::string must not be built from the null that
// getenv gives for an unset name.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Never empty: HOME, else the password database's entry for the user, else the current folder.
std::string Home() {
  std::string home = Env("HOME");
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  return home.empty() ? "." : home;
}

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs: "$HOME/..." or an absolute path.
std::string FromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of the default under home.
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t end = line.rfind('"');
    // Without a closing quote, rfind finds the key's own opening quote at index 17, below the
    // key's size of 18, and the line counts as no value.
    if (end < key.size()) return "";
    std::string value = line.substr(key.size(), end - key.size());
    // With home /home/u, "$HOME/Art" becomes /home/u/Art. With home "." it becomes ./Art, which
    // the next line turns down as not absolute.
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    return value[0] == '/' ? value : "";
  }
  return "";
}

}  // namespace

std::string PicturesFolder() {
  const std::string home = Home();
  // The environment comes before user-dirs.dirs; a folder that is named but does not exist is
  // passed over, and home is the last resort.
  for (const std::string& folder : {Env("XDG_PICTURES_DIR"), FromUserDirs(home)})
    if (IsFolder(folder)) return folder;
  return home;
}

std::string PicturePath(const std::string& folder, const std::string& program, std::time_t when,
                        int n) {
  // The first name has no number: n = 1 ends in ".png", n = 2 in "-2.png".
  return folder + (folder.empty() || folder.back() != '/' ? "/" : "") + PictureName(program, when) +
         (n > 1 ? "-" + std::to_string(n) : "") + ".png";
}

std::string SavePicture(const std::string& program, const DrawingArea& area) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!area || !area(pixels, width, height)) {
    std::fprintf(stderr, "%s: no picture to save: the drawing area is empty\n", program.c_str());
    return "";
  }
  const std::string folder = PicturesFolder();
  // Read once, so that the names tried differ only in their number.
  const std::time_t when = std::time(nullptr);
  std::string path, error;
  if (!WriteNewFile([&](int n) { return PicturePath(folder, program, when, n); },
                    PngContent(width, height, pixels.data()), &path, &error)) {
    std::fprintf(stderr, "%s: cannot save the picture to %s: %s\n", program.c_str(),
                 PicturePath(folder, program, when).c_str(), error.c_str());
    return "";
  }
  std::fprintf(stderr, "%s: picture saved to %s\n", program.c_str(), path.c_str());
  return path;
}

}  // namespace form
