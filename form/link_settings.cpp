// The address's query read option by option, as the command line reads its arguments.
#include "form/link_settings.h"

#include <algorithm>

namespace form {
namespace {

// The digit's value, or -1 for any other character, which Decoded uses to leave a stray '%' alone.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX and '+' decoded, as a browser encodes a form's fields; a stray '%' stays as it is.
std::string Decoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
               HexDigit(text[i + 2]) >= 0) {
      // "%41" becomes 4 * 16 + 1 = 65, 'A'. The result is not decoded again, so "%2B" gives a plus
      // sign and not a space.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A name or value as a message quotes it: printable ASCII only, long ones cut, so that the
// message stays one readable line whatever the address holds.
std::string Quoted(const std::string& text) {
  std::string shown;
  for (char c : text.substr(0, 40)) shown += c >= ' ' && c <= '~' ? c : '?';
  return "'" + shown + (text.size() > 40 ? "...'" : "'");
}

// The settings' names, then the page's own, for the message about an unknown option.
std::string Names(const std::vector<Setting>& table, const std::vector<std::string>& page_options) {
  std::string names;
  for (const Setting& s : table) names += std::string(names.empty() ? "" : ", ") + s.name;
  for (const std::string& p : page_options) names += (names.empty() ? "" : ", ") + p;
  return names;
}

}  // namespace

LinkReading ReadLinkQuery(const std::string& query, const std::vector<Setting>& table,
                          const std::vector<std::string>& page_options) {
  LinkReading out;
  std::vector<std::string> problems;
  size_t at = !query.empty() && query[0] == '?' ? 1 : 0;
  // `at` ends up one past the query's size after the last piece, which stops the loop; an empty
  // query makes one pass with an empty piece.
  while (at <= query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string piece = query.substr(at, end - at);
    at = end + 1;
    if (piece.empty()) continue;
    const size_t eq = piece.find('=');
    // Decoded only after the splits at '&' and '=', so that an encoded "%26" or "%3D" stays part
    // of its name or value.
    const std::string name = Decoded(piece.substr(0, eq));
    const bool has_value = eq != std::string::npos;
    const std::string value = has_value ? Decoded(piece.substr(eq + 1)) : "";
    // Page options are looked up before the table, so they win over a setting of the same name.
    // The piece is kept undecoded, ready to go into an address again.
    if (std::find(page_options.begin(), page_options.end(), name) != page_options.end()) {
      out.page_part += (out.page_part.empty() ? "" : "&") + piece;
      continue;
    }
    const bool negated = name.compare(0, 3, "no-") == 0;
    const Setting* s = FindSetting(table, name);
    // The full name is tried first, so a setting whose own name starts with "no-" is still found.
    // Only a switch can be negated.
    if (!s && negated) {
      s = FindSetting(table, name.substr(3));
      if (s && s->kind != Setting::Kind::kSwitch) s = nullptr;
    }
    if (!s) {
      problems.push_back(Quoted(name) + " is not an option here (" + Names(table, page_options) +
                         ")");
      continue;
    }
    GivenSetting given;
    if (s->kind == Setting::Kind::kSwitch) {
      // Even an empty value is refused: both "trails=1" and "trails=" are problems.
      if (has_value) {
        problems.push_back(std::string(s->name) + " takes no value: give " + s->name + " or no-" +
                           s->name);
        continue;
      }
      // A switch found through its "no-" form has a name that differs from the one given, and so
      // is off.
      const bool on = name == s->name;
      given = {s->name, on ? 1.0 : 0.0, on ? "1" : "0"};
    } else if (!ReadSetting(*s, value, given)) {
      problems.push_back(std::string(s->name) + " needs " + Needs(*s) +
                         (has_value ? ", got " + Quoted(value) : ""));
      continue;
    }
    // A setting given twice is kept twice, in order.
    out.settings.push_back(given);
  }
  for (const std::string& p : problems)
    out.problems += (out.problems.empty() ? "Left out of the address: " : "; ") + p;
  if (!out.problems.empty()) out.problems += ".";
  return out;
}

std::string LinkQuery(const std::string& page_part, const std::vector<GivenSetting>& now,
                      const std::vector<GivenSetting>& start, const std::vector<Setting>& table) {
  std::string query = page_part;
  for (const GivenSetting& g : now) {
    // Compared by text; a setting that `start` does not hold counts as changed.
    const bool unchanged = std::any_of(start.begin(), start.end(), [&](const GivenSetting& s) {
      return s.name == g.name && s.text == g.text;
    });
    const Setting* s = FindSetting(table, g.name);
    if (unchanged || !s) continue;
    std::string piece;
    GivenSetting check;
    // Switches are written bare or with "no-", the two forms ReadLinkQuery takes. Other settings
    // go through the same ReadSetting as there; `check` only receives the result and is not used.
    if (s->kind == Setting::Kind::kSwitch)
      piece = (g.number != 0.0 ? "" : "no-") + g.name;
    else if (ReadSetting(*s, g.text, check))
      piece = g.name + "=" + g.text;  // numbers and choice words: nothing to encode
    else
      continue;  // a field being typed in: what it holds is not a value yet
    // With page_part "a=1" and `trails` switched off, the query becomes "a=1&no-trails".
    query += (query.empty() ? "" : "&") + piece;
  }
  return query;
}

}  // namespace form
