// Files written so that a failure never destroys what was there: a regular file (or a path not
// there yet) is written to a temporary file in the same folder, which replaces it only once
// complete, so a failure or the program killed half-way leaves the old file untouched. A
// symbolic link is kept and the file it leads to gets the content, when the kernel lets this
// program follow it. Anything that is not a regular file (a device, a FIFO) and "-" (standard
// output) is written straight to and never removed. Used for pictures and clips alike.
// offers: writing a file whole, writing a new file under a name never taken, a check first;
// not offered: appending, reading.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace form {

// Puts the whole content into the open descriptor `fd`; false with `error` (an errno value)
// or else `message` saying why.
using WriteContent = std::function<bool(int fd, int& error, std::string& message)>;

// Writes `path` through `write`; false on any failure, with the reason in `reason` (the
// system's text, e.g. "No space left on device") when it is given.
bool WriteFileWhole(const std::string& path, const WriteContent& write, std::string* reason);

// Writes a new file, whole from the moment it appears, under the first of name(1), name(2), ...
// free at that moment; a file (or link) of that name, even one made meanwhile by another
// program, is never replaced. All names are in one folder. The name taken goes to `taken`;
// false with the reason on failure.
bool WriteNewFile(const std::function<std::string(int n)>& name, const WriteContent& write,
                  std::string* taken, std::string* reason);

// Whether `path` can be written now, checked without creating anything: false with the reason
// for a missing folder, a folder in its place, or no permission.
bool CanWriteFile(const std::string& path, std::string* reason);

// Writes all `n` bytes to `fd`, going on after interruptions; 0 or an errno value.
int WriteAll(int fd, const void* data, size_t n);

}  // namespace form
