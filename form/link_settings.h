// A program's settings in a page's address, as the command line gives them without the dashes:
// `?twist=2&gravity=1.5&dots=5000`, `?trails&seed=7`, `?fill=wire&pov`, `?no-linked`.
// offers: reading the address's query in the order given, through the settings table and the
//         value reader the command line uses (form/setting.h), with a line a person reads for
//         what was refused; the query that shares a form as it is now;
// not offered: the page itself (form/web/link_page.h).
#pragma once

#include <string>
#include <vector>

#include "form/setting.h"

namespace form {

struct LinkReading {
  std::vector<GivenSetting> settings;  // in the order given
  std::string page_part;  // the page's own options (`page_options`) as given, joined by '&'
  std::string problems;   // empty, or one line naming every option refused and why
};

// Reads `query` (with or without its leading '?'). Names and values are URL-decoded; names of
// `page_options` are kept aside as they stand; everything else must be a setting of `table`:
// a switch bare (`trails`) or negated (`no-trails`), any other with a value it takes.
// Refused options are left out and named in `problems`. Any text is safe.
LinkReading ReadLinkQuery(const std::string& query, const std::vector<Setting>& table,
                          const std::vector<std::string>& page_options);

// The query, without '?', that shares the form as it is: `page_part`, then each setting of
// `now` that differs from `start` (the form before any setting) and that ReadLinkQuery would
// take back, in the order of `now`.
std::string LinkQuery(const std::string& page_part, const std::vector<GivenSetting>& now,
                      const std::vector<GivenSetting>& start, const std::vector<Setting>& table);

}  // namespace form
