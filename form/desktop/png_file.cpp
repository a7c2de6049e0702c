// PNG reading with libpng's simplified API; writing row by row through libpng's own API, so
// that every write is ours to check, into a file put in place only once it is whole
// (form/desktop/file_write.h).
#include "form/desktop/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace form {
namespace {

// Where the encoder's bytes go, and what went wrong.
struct Sink {
  int fd = -1;
  int error = 0;        // errno of the call that failed
  char message[128]{};  // else libpng's own complaint
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void WriteBytes(png_structp png, png_bytep data, size_t n) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if ((sink->error = WriteAll(sink->fd, data, n)) != 0) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// Encodes the picture into sink->fd; false with sink's error or message set.
bool Encode(Sink* sink, int width, int height, const uint32_t* pixels) {
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning);
  if (!png) {
    sink->error = ENOMEM;
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    sink->error = ENOMEM;
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports every failure by jumping back here; nothing above needs undoing but libpng's.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, WriteBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

WriteContent PngContent(int width, int height, const uint32_t* native_pixels) {
  return [=](int fd, int& error, std::string& message) {
    Sink sink;
    sink.fd = fd;
    if (Encode(&sink, width, height, native_pixels)) return true;
    error = sink.error;
    message = sink.message;
    return false;
  };
}

bool WritePng(const std::string& path, int width, int height, const uint32_t* native_pixels,
              std::string* reason) {
  if (width <= 0 || height <= 0 || !native_pixels) {
    if (reason) *reason = "no picture to write";
    return false;
  }
  return WriteFileWhole(path, PngContent(width, height, native_pixels), reason);
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return true;
}

}  // namespace form
