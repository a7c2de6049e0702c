/*
 * Appends the local time to the program's name; if the time cannot be converted, the stamp stays
 * empty.
 */
#include "form/picture_name.h"

namespace form {

std::string PictureName(const std::string& program, std::time_t when) {
  char stamp[32] = "";
  std::tm local{};
  if (localtime_r(&when, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  return program + "-" + stamp;
}

}  // namespace form
