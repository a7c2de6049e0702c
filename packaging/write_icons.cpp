// Writes every program's icon into an icon theme tree, DIR/<size>x<size>/apps/<program>.png,
// from the same drawing the program's window shows.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "curlicue/icon.h"
#include "fizz/icon.h"
#include "form/desktop/png_file.h"
#include "form/icon.h"
#include "idler/icon.h"
#include "vorn/icon.h"
#include "yoyo/icon.h"

// Renders every program's icon afresh at each size instead of scaling one picture, and writes it
// below the given folder. The first file that cannot be written ends the run with status 1,
// leaving the earlier ones in place; a wrong argument count gives 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_icons DIR\n");
    return 2;
  }
  const struct {
    const char* program;
    form::IconDrawing draw;
  } kIcons[] = {{"vorn", VornIcon},
                {"idler", IdlerIcon},
                {"curlicue", CurlicueIcon},
                {"fizz", FizzIcon},
                {"yoyo", YoyoIcon}};
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string size_dir = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / size_dir / "apps";
    std::error_code ec;
    // The error_code overload reports failure without throwing; ec is not read, so a missing
    // folder shows up when WritePng fails below.
    std::filesystem::create_directories(dir, ec);
    for (const auto& icon : kIcons) {
      // The drawing is 0x00BBGGRR; the file writer takes 0x00RRGGBB.
      std::vector<uint32_t> px = icon.draw(size);
      // Swaps the outer two bytes and keeps the middle one: 0x00112233 becomes 0x00332211.
      for (uint32_t& p : px) p = ((p & 0xff) << 16) | (p & 0xff00) | ((p >> 16) & 0xff);
      const std::string path = (dir / (std::string(icon.program) + ".png")).string();
      if (!form::WritePng(path, size, size, px.data())) {
        std::fprintf(stderr, "write_icons: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
