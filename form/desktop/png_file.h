// PNG files of 32-bit pictures (pixels 0x00RRGGBB, as a Canvas keeps them), through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "form/desktop/file_write.h"

namespace form {

// The picture encoded as an opaque 8-bit RGB PNG, for the writers of form/desktop/file_write.h.
// The pixels are read when the content is written, not before.
WriteContent PngContent(int width, int height, const uint32_t* native_pixels);

// Writes an opaque 8-bit RGB PNG, whole or not at all as form/desktop/file_write.h writes files (a
// regular file replaced only by a complete new one; links, devices, FIFOs and "-" kept what
// they are). Returns false on any failure, with the reason in `reason` (the system's text,
// e.g. "No space left on device") when it is given.
bool WritePng(const std::string& path, int width, int height, const uint32_t* native_pixels,
              std::string* reason = nullptr);

// Reads an 8-bit RGB or RGBA PNG into 0x00RRGGBB pixels; returns false on any failure.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);

}  // namespace form
