// The address as the place of a page's settings: read once at start, rewritten in place
// (history.replaceState, no new history entry) whenever the controls' settings change.
#include "form/web/link_page.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "form/link_settings.h"
#include "form/web/page_extras.h"

namespace form::web {
namespace {

// The page's own options (form/web/page.h), kept in the address as given.
const std::vector<std::string> kPageOptions = {"size", "seed", "frames", "fps"};

struct Link {
  const std::vector<Setting>* table = nullptr;
  CurrentSettingsFn current;
  std::vector<GivenSetting> start;
  std::string page_part;
  std::string query;  // as the address has it now
};

Link& TheLink() {
  static Link link;
  return link;
}

}  // namespace

void UseLinkSettings(const std::vector<Setting>& table, const ApplySettingsFn& apply,
                     CurrentSettingsFn current) {
  char* raw = web_url_query();
  const std::string query = raw ? raw : "";
  std::free(raw);
  const LinkReading reading = ReadLinkQuery(query, table, kPageOptions);
  Link& link = TheLink();
  link.table = &table;
  link.start = current();
  link.current = std::move(current);
  link.page_part = reading.page_part;
  if (!reading.settings.empty()) apply(reading.settings);
  // The address is rewritten once the controls change, not for another spelling of the same.
  link.query = LinkQuery(link.page_part, link.current(), link.start, table);
  if (!reading.problems.empty()) ShowPageMessage(reading.problems);
}

void AfterUserEvent() {
  Link& link = TheLink();
  if (!link.current) return;
  const std::string query = LinkQuery(link.page_part, link.current(), link.start, *link.table);
  if (query == link.query) return;
  link.query = query;
  web_replace_query(query.c_str());
}

}  // namespace form::web
