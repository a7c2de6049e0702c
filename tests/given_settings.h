// Reads a command line of program settings, as a program's main does, for the form tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/desktop/command_line.h"

inline std::vector<form::GivenSetting> GivenSettings(const std::vector<form::Setting>& settings,
                                                     std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  form::Options opt;
  std::string error;
  EXPECT_TRUE(form::ParseCommandLine(static_cast<int>(args.size()), args.data(), false, opt, error,
                                     nullptr, settings))
      << error;
  return opt.settings;
}
