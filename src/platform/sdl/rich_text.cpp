/*
 * Turns marked-up text into styled runs and colour values into normalised colours. The parser
 * walks the text once, gathering plain characters in a buffer and keeping the open tags on a
 * stack. Whenever a valid tag changes that stack, the buffer is first closed as a run in the style
 * that held until then. Anything that fails to parse as a tag is kept as visible text, so bad
 * markup raises no error.
 */
#include "platform/sdl/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace tinfold::platform::sdl {
namespace {

struct NamedColor {
  std::string_view Name;
  unsigned Rgb;
};

// The colour names rich texts of game engines commonly accept.
constexpr NamedColor Names[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// Takes one byte out of a packed colour and maps 0..255 to 0..1: for 0xffa500, shift 8 gives 0xa5,
// which is 165 / 255, about 0.65.
float Channel(unsigned value, int shift) {
  return static_cast<float>((value >> shift) & 0xff) / 255.0f;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
  TagKind Kind;
  std::optional<Color> TagColor;
  float Size = 0;
};

}  // namespace

std::optional<Color> ParseColor(std::string_view value) {
  // The length test keeps a lone quote, which is both front and back, from counting as a pair.
  if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value.front() == '#') {
    auto hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    unsigned v = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    // Parsing stops at the first character that is not a hex digit, so the end must be checked
    // too: "#12345g" would otherwise pass as 0x12345.
    if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    if (hex.size() == 6) return Color{Channel(v, 16), Channel(v, 8), Channel(v, 0), 1};
    return Color{Channel(v, 24), Channel(v, 16), Channel(v, 8), Channel(v, 0)};
  }
  auto name = Lower(value);
  for (const auto& n : Names) {
    if (n.Name == name) return Color{Channel(n.Rgb, 16), Channel(n.Rgb, 8), Channel(n.Rgb, 0), 1};
  }
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<OpenTag> open;
  std::string current;

  auto style = [&] {
    TextRun run;
    // Tags are visited from outermost to innermost, so for colour and size the innermost open tag
    // wins.
    for (const auto& tag : open) {
      switch (tag.Kind) {
        case TagKind::Bold:
          run.Bold = true;
          break;
        case TagKind::Italic:
          run.Italic = true;
          break;
        case TagKind::Color:
          run.RunColor = tag.TagColor;
          break;
        case TagKind::Size:
          run.Size = tag.Size;
          break;
      }
    }
    return run;
  };
  auto flush = [&] {
    if (current.empty()) return;
    auto run = style();
    run.Text = std::exchange(current, {});
    // Runs of one style that a dropped tag split are joined again.
    if (!runs.empty()) {
      auto& last = runs.back();
      if (last.Bold == run.Bold && last.Italic == run.Italic && last.RunColor == run.RunColor &&
          last.Size == run.Size) {
        last.Text += run.Text;
        return;
      }
    }
    runs.push_back(std::move(run));
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      current += text[i++];
      continue;
    }
    auto close = text.find('>', i);
    if (close == std::string_view::npos) {
      // With no '>' left, no further tag can close, so the rest is plain text.
      current += text.substr(i);
      break;
    }
    auto body = text.substr(i + 1, close - i - 1);
    bool handled = false;
    if (!body.empty() && body.front() == '/') {
      auto name = Lower(body.substr(1));
      TagKind kind{};
      bool known = true;
      if (name == "b") {
        kind = TagKind::Bold;
      } else if (name == "i") {
        kind = TagKind::Italic;
      } else if (name == "color") {
        kind = TagKind::Color;
      } else if (name == "size") {
        kind = TagKind::Size;
      } else {
        known = false;
      }
      if (known) {
        auto it = std::find_if(open.rbegin(), open.rend(),
                               [&](const OpenTag& t) { return t.Kind == kind; });
        if (it != open.rend()) {
          // The buffered text belongs to the style before this tag, so it is flushed before the
          // stack changes.
          flush();
          // Removes the innermost tag of this kind, even below others: after "<b><i>x</b>", italic
          // stays open. The next/base pair turns the reverse iterator into a forward one for the
          // same element.
          open.erase(std::next(it).base());
          handled = true;
        }
      }
    } else {
      auto eq = body.find('=');
      auto name = Lower(body.substr(0, eq));
      auto value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
      std::optional<OpenTag> tag;
      if (name == "b" && eq == std::string_view::npos) {
        tag = OpenTag{TagKind::Bold, {}, 0};
      } else if (name == "i" && eq == std::string_view::npos) {
        tag = OpenTag{TagKind::Italic, {}, 0};
      } else if (name == "color") {
        if (auto c = ParseColor(value)) tag = OpenTag{TagKind::Color, c, 0};
      } else if (name == "size") {
        float size = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The whole value must be a positive number; "12px" leaves characters over and is refused.
        if (ec == std::errc() && end == value.data() + value.size() && size > 0) {
          tag = OpenTag{TagKind::Size, {}, size};
        }
      }
      if (tag) {
        flush();
        open.push_back(*tag);
        handled = true;
      }
    }
    if (handled) {
      i = close + 1;
    } else {
      // Only the '<' becomes text, and scanning resumes right after it, so a real tag inside the
      // rejected stretch is still found: "<x<b>y" gives "<x" and then a bold "y".
      current += '<';
      ++i;
    }
  }
  flush();
  return runs;
}

}  // namespace tinfold::platform::sdl
