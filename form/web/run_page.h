// The start and the run every toy's page shares, around what only the toy knows: its form,
// its picture, its settings and window modes. The browser's counterpart of
// form/desktop/run_program.h. offers: StartPage, RunToyPage; not offered: the desktop's
// command line.
#pragma once

#include <string>
#include <vector>

#include "form/application.h"
#include "form/icon.h"
#include "form/setting.h"
#include "form/web/link_page.h"
#include "form/web/page.h"

namespace form::web {

// Reads the page's address into `options` and makes the application, named `program` with
// `icon`. The page lives on after main returns: the application is never deleted, and the
// toy's objects made on it should not be either.
inline Application& StartPage(const std::string& program, IconDrawing icon, PageOptions& options) {
  options = ReadPageOptions();
  auto* app = new Application;
  app->SetIdentity(program, icon);
  return *app;
}

// Runs `main` as the toy's window (RunPage): its settings in the address first (`table`,
// applied by `apply` and read back by `current`; none when they are null), then its window
// modes (`modes`).
template <class F>
void RunToyPage(Application& app, F& main, Control* picture, const PageOptions& options,
                void (*modes)(F&), const std::vector<Setting>& table = {},
                void (*apply)(F&, const std::vector<GivenSetting>&) = nullptr,
                std::vector<GivenSetting> (*current)(const F&) = nullptr) {
  if (apply && current)
    UseLinkSettings(
        table, [&main, apply](const std::vector<GivenSetting>& given) { apply(main, given); },
        [&main, current] { return current(main); });
  modes(main);
  RunPage(app, main, picture, options);
}

}  // namespace form::web
