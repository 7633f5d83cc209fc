/*
 * Turns marked-up text into styled runs in one pass from left to right. ParseRichText gathers
 * plain characters until ReadTag recognises a tag, hands the gathered text to the Parser under the
 * style in force so far, and only then lets the tag change the list of open tags. The style is not
 * stored but rebuilt from the base style and the open tags for each piece of text. A tag that
 * cannot be read or applied stays in the text as characters, so malformed markup is never an
 * error.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the digits without the '#'. All of them are checked first, so the lambdas below never meet
// the -1 of HexDigit, and `out` is untouched on failure.
bool ParseHex(const std::string& hex, Color& out) {
  for (char c : hex)
    if (HexDigit(c) < 0) return false;
  auto byteAt = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
  // A single digit stands for the same digit doubled: 8 gives 8 * 17 = 136, which is 0x88.
  auto nibbleAt = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
  switch (hex.size()) {
    case 3: out = Color(nibbleAt(0), nibbleAt(1), nibbleAt(2), 1.0f); return true;
    case 4: out = Color(nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3)); return true;
    case 6: out = Color(byteAt(0), byteAt(2), byteAt(4), 1.0f); return true;
    case 8: out = Color(byteAt(0), byteAt(2), byteAt(4), byteAt(6)); return true;
    default: return false;
  }
}

struct NamedColor {
  const char* name;
  unsigned rgb;
};
// Names must be lower case here, because ParseColorValue lowers its input before comparing.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},   {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},   {"yellow", 0xffff00},
};

std::string Unquote(const std::string& v) {
  // The length check keeps a lone quote from counting as its own closing quote.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

enum class TagKind { Color, Size, Bold, Italic };

struct Tag {
  TagKind kind;
  bool closing = false;
  Color color;
  int size = 0;
};

// Reads the tag body between '<' and '>'; nullopt when it is not a tag we know.
std::optional<Tag> ReadTag(const std::string& body) {
  Tag tag{};
  std::string name = body, value;
  if (!name.empty() && name[0] == '/') {
    tag.closing = true;
    name = name.substr(1);
  }
  if (const size_t eq = name.find('='); eq != std::string::npos) {
    value = Unquote(name.substr(eq + 1));
    name = name.substr(0, eq);
  }
  name = Lower(name);
  // Looks at the body rather than at `value`, so a tag with an '=' and nothing after it still
  // counts as having a value.
  const bool hasValue = body.find('=') != std::string::npos;
  if (tag.closing && hasValue) return std::nullopt;
  if (name == "b" || name == "i") {
    if (hasValue) return std::nullopt;
    tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (name == "color") {
    tag.kind = TagKind::Color;
    // An opening colour tag without a value gets here with an empty string, which ParseColorValue
    // refuses.
    if (!tag.closing && !ParseColorValue(value, tag.color)) return std::nullopt;
    return tag;
  }
  if (name == "size") {
    tag.kind = TagKind::Size;
    if (!tag.closing) {
      const char* first = value.data();
      const char* last = value.data() + value.size();
      auto [end, err] = std::from_chars(first, last, tag.size);
      // The number must use up the whole value: 18px stops at the p and is refused, as are zero,
      // negative sizes and numbers too large for an int.
      if (err != std::errc() || end != last || tag.size <= 0) return std::nullopt;
    }
    return tag;
  }
  return std::nullopt;
}

struct Parser {
  const TextStyle& base;
  std::vector<TextRun> runs;
  std::vector<Tag> open;  // in order of opening

  // Replays the open tags oldest first, so the latest colour or size wins. Bold and italic are
  // only ever switched on, so a bold base stays bold throughout.
  TextRun Current() const {
    TextRun r;
    r.color = base.color;
    r.size = base.size;
    r.bold = base.bold;
    r.italic = base.italic;
    for (const Tag& t : open) {
      switch (t.kind) {
        case TagKind::Color: r.color = t.color; break;
        case TagKind::Size: r.size = t.size; break;
        case TagKind::Bold: r.bold = true; break;
        case TagKind::Italic: r.italic = true; break;
      }
    }
    return r;
  }

  void Append(const std::string& text) {
    if (text.empty()) return;
    TextRun style = Current();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Joining equal styles keeps neighbouring runs distinct: "a", an empty bold pair and "c" end
      // up as the single run "ac".
      if (last.color == style.color && last.size == style.size && last.bold == style.bold && last.italic == style.italic) {
        last.text += text;
        return;
      }
    }
    style.text = text;
    runs.push_back(std::move(style));
  }

  // False when a closing tag has nothing of its kind open.
  bool Apply(const Tag& tag) {
    if (!tag.closing) {
      open.push_back(tag);
      return true;
    }
    // Searches from the newest tag and removes just the match, even from the middle: with colour
    // then size open, closing the colour leaves the size in force.
    for (size_t i = open.size(); i-- > 0;) {
      if (open[i].kind == tag.kind) {
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
};

}  // namespace

bool ParseColorValue(const std::string& value, Color& out) {
  if (value.empty()) return false;
  if (value[0] == '#') return ParseHex(value.substr(1), out);
  const std::string name = Lower(value);
  for (const NamedColor& c : kNamedColors) {
    if (name == c.name) {
      // Unpacks red, green and blue from the high byte down: orange, 0xffa500, gives 255, 165 and
      // 0, each over 255.
      out = Color(((c.rgb >> 16) & 0xff) / 255.0f, ((c.rgb >> 8) & 0xff) / 255.0f, (c.rgb & 0xff) / 255.0f, 1.0f);
      return true;
    }
  }
  return false;
}

std::vector<TextRun> ParseRichText(const std::string& source, const TextStyle& base) {
  Parser p{base, {}, {}};
  std::string pending;
  size_t i = 0;
  while (i < source.size()) {
    if (source[i] == '<') {
      const size_t close = source.find('>', i + 1);
      const size_t nextOpen = source.find('<', i + 1);
      // Another '<' before the '>' means this one starts no tag, so a bare less-than sign does not
      // swallow a real tag after it.
      if (close != std::string::npos && (nextOpen == std::string::npos || close < nextOpen)) {
        if (auto tag = ReadTag(source.substr(i + 1, close - i - 1))) {
          // Text so far keeps the style it was written in.
          p.Append(pending);
          pending.clear();
          // A closing tag with nothing to close falls through and is added as text. The flush
          // above is harmless then: the style has not changed, so Append joins the pieces again.
          if (p.Apply(*tag)) {
            i = close + 1;
            continue;
          }
        }
      }
    }
    pending += source[i];
    ++i;
  }
  p.Append(pending);
  return p.runs;
}

std::string StripRichText(const std::string& source) {
  std::string out;
  for (const TextRun& r : ParseRichText(source, TextStyle{})) out += r.text;
  return out;
}

}  // namespace engine
