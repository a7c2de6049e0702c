// PNG files of 32-bit pictures (pixels 0x00RRGGBB, as a Canvas keeps them), through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace form {

// Writes an opaque 8-bit RGB PNG; returns false (and writes nothing useful) on any failure.
bool WritePng(const std::string& path, int width, int height, const uint32_t* native_pixels);

// Reads an 8-bit RGB or RGBA PNG into 0x00RRGGBB pixels; returns false on any failure.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);

}  // namespace form
