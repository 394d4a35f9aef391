/*
 * Turns each character of the PC screen into the bytes a terminal shows for it. ChooseGlyphs picks
 * a mode from the forced setting or from the codeset that LocaleName and CodesetOfLocale find.
 * GlyphEncoder is built from that choice and the terminal's acsc string: it fills a letter-to-byte
 * table and, for an 8-bit codeset other than ASCII, opens an iconv descriptor that it owns and
 * closes. Encode then tries, in order, plain ASCII, UTF-8, the line-drawing table, the 8-bit
 * codeset, and finally the ASCII look-alike or "?".
 */
#include "hosts/terminal/terminal_glyphs.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <iterator>

#include "pc/cp437.h"

namespace taviron {
namespace {

// A character drawn otherwise where the terminal is not UTF-8: the VT100
// line-drawing letter that shows it (0: none), and its ASCII look-alike.
struct Substitute {
  char32_t character;
  char line_drawing;
  char ascii;
};

// The lines, corners, tees, shades, blocks and arrows of code page 437 (the
// double lines as single ones), and the no-break space; by character.
constexpr Substitute kSubstitutes[] = {
    {0x00A0, 0, ' '},   {0x2190, ',', '<'}, {0x2191, '-', '^'}, {0x2192, '+', '>'},
    {0x2193, '.', 'v'}, {0x2500, 'q', '-'}, {0x2502, 'x', '|'}, {0x250C, 'l', '+'},
    {0x2510, 'k', '+'}, {0x2514, 'm', '+'}, {0x2518, 'j', '+'}, {0x251C, 't', '+'},
    {0x2524, 'u', '+'}, {0x252C, 'w', '+'}, {0x2534, 'v', '+'}, {0x253C, 'n', '+'},
    {0x2550, 'q', '-'}, {0x2551, 'x', '|'}, {0x2552, 'l', '+'}, {0x2553, 'l', '+'},
    {0x2554, 'l', '+'}, {0x2555, 'k', '+'}, {0x2556, 'k', '+'}, {0x2557, 'k', '+'},
    {0x2558, 'm', '+'}, {0x2559, 'm', '+'}, {0x255A, 'm', '+'}, {0x255B, 'j', '+'},
    {0x255C, 'j', '+'}, {0x255D, 'j', '+'}, {0x255E, 't', '+'}, {0x255F, 't', '+'},
    {0x2560, 't', '+'}, {0x2561, 'u', '+'}, {0x2562, 'u', '+'}, {0x2563, 'u', '+'},
    {0x2564, 'w', '+'}, {0x2565, 'w', '+'}, {0x2566, 'w', '+'}, {0x2567, 'v', '+'},
    {0x2568, 'v', '+'}, {0x2569, 'v', '+'}, {0x256A, 'n', '+'}, {0x256B, 'n', '+'},
    {0x256C, 'n', '+'}, {0x2580, '0', '#'}, {0x2584, '0', '#'}, {0x2588, '0', '#'},
    {0x258C, '0', '#'}, {0x2590, '0', '#'}, {0x2591, 'a', '#'}, {0x2592, 'a', '#'},
    {0x2593, 'a', '#'}, {0x25A0, '0', '#'}, {0x25B2, '-', '^'}, {0x25BA, '+', '>'},
    {0x25BC, '.', 'v'}, {0x25C4, ',', '<'},
};

// The binary search relies on kSubstitutes being sorted by character; an entry added out of order
// makes lookups miss. For example, 0x2501 lands on 0x2502, whose character differs, so the result
// is nullptr.
const Substitute* SubstituteOf(char32_t character) {
  const auto* found = std::lower_bound(
      std::begin(kSubstitutes), std::end(kSubstitutes), character,
      [](const Substitute& entry, char32_t wanted) { return entry.character < wanted; });
  return found != std::end(kSubstitutes) && found->character == character ? found : nullptr;
}

bool IsC1(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

TerminalGlyph OneByte(char byte, bool line_drawing = false) {
  TerminalGlyph glyph{.length = 1, .line_drawing = line_drawing};
  glyph.bytes[0] = byte;
  return glyph;
}

// The codeset's name in lower case without "-" and "_": "utf8", "iso88591".
std::string Normalised(std::string_view codeset) {
  std::string name;
  for (const char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

// The codeset of an installed locale without one in its name; ASCII where
// the system has no such locale. LC_CTYPE is put back as it was.
std::string CodesetFromLocaleData(const std::string& locale) {
  // The name is copied into a string because the text setlocale returns may be overwritten by the
  // next setlocale call.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string before = current != nullptr ? current : "C";
  // Stays ASCII when the system has no locale by that name.
  std::string codeset = "ANSI_X3.4-1968";
  if (std::setlocale(LC_CTYPE, locale.c_str()) != nullptr) codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, before.c_str());
  return codeset;
}

}  // namespace

std::string LocaleName() {
  // LC_ALL wins over LC_CTYPE, which wins over LANG; a variable set to an empty value counts as
  // unset.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string CodesetOfLocale(const std::string& locale) {
  const std::size_t dot = locale.find('.');
  // For "en_US.UTF-8@euro", dot is 5 and '@' is at 11, so substr(6, 5) gives "UTF-8". Without '@',
  // find returns npos, and the huge length takes the rest of the name.
  if (dot != std::string::npos) return locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  if (locale.empty() || locale == "C" || locale == "POSIX") return "ANSI_X3.4-1968";
  return CodesetFromLocaleData(locale);
}

bool NamesUtf8(std::string_view codeset) { return Normalised(codeset) == "utf8"; }

GlyphChoice ChooseGlyphs(std::string_view forced, const std::string& codeset,
                         bool has_line_drawing) {
  // The codeset is passed on only when it is not UTF-8. With "lines" forced on a UTF-8 locale,
  // other characters therefore fall to look-alikes or "?".
  const std::string eight_bit = NamesUtf8(codeset) ? std::string() : codeset;
  if (forced == "utf8") return {.mode = GlyphMode::kUtf8};
  if (forced == "lines") return {.mode = GlyphMode::kLineDrawing, .codeset = eight_bit};
  if (forced == "ascii") return {.mode = GlyphMode::kAscii};
  // Any forced value other than the three known ones reaches here, so the locale decides.
  if (NamesUtf8(codeset)) return {.mode = GlyphMode::kUtf8};
  return {.mode = has_line_drawing ? GlyphMode::kLineDrawing : GlyphMode::kAscii,
          .codeset = eight_bit};
}

GlyphEncoder::GlyphEncoder(const GlyphChoice& choice, std::string_view line_drawing)
    : mode_(choice.mode), to_codeset_(reinterpret_cast<iconv_t>(-1)) {
  if (mode_ == GlyphMode::kLineDrawing) {
    // The acsc text is read two bytes at a time, and a trailing odd byte is ignored. Letters of
    // 128 and above and C1 bytes are never stored, so those letters stay 0.
    for (std::size_t pair = 0; pair + 1 < line_drawing.size(); pair += 2) {
      const auto letter = static_cast<unsigned char>(line_drawing[pair]);
      const auto byte = static_cast<unsigned char>(line_drawing[pair + 1]);
      if (letter < line_drawing_.size() && !IsC1(byte))
        line_drawing_[letter] = static_cast<char>(byte);
    }
  }
  const std::string ascii_name = Normalised(choice.codeset);
  // No converter is opened for ASCII, since Encode already passes 20h to 7Eh through. A failed
  // iconv_open also yields (iconv_t)-1, so InCodeset then just returns false.
  if (mode_ != GlyphMode::kUtf8 && !choice.codeset.empty() && ascii_name != "ansix3.41968" &&
      ascii_name != "ascii") {
    to_codeset_ = iconv_open(choice.codeset.c_str(), "UTF-8");
  }
}

GlyphEncoder::~GlyphEncoder() {
  if (to_codeset_ != reinterpret_cast<iconv_t>(-1)) iconv_close(to_codeset_);
}

TerminalGlyph GlyphEncoder::Encode(char32_t character) {
  // Printable ASCII keeps its byte in every mode.
  if (character >= 0x20 && character < 0x7F) return OneByte(static_cast<char>(character));
  TerminalGlyph glyph;
  if (mode_ == GlyphMode::kUtf8) {
    std::string utf8;
    AppendUtf8(utf8, character);
    // The length is capped at the 4-byte array.
    glyph.length = static_cast<std::uint8_t>(std::min(utf8.size(), glyph.bytes.size()));
    std::copy_n(utf8.begin(), glyph.length, glyph.bytes.begin());
    return glyph;
  }
  const Substitute* substitute = SubstituteOf(character);
  if (substitute != nullptr && substitute->line_drawing != 0) {
    const char byte = line_drawing_[static_cast<std::size_t>(substitute->line_drawing)];
    // A 0 byte means the terminal's acsc lacks that letter, so the codeset is tried next.
    if (byte != 0) return OneByte(byte, true);
  }
  if (InCodeset(character, glyph)) return glyph;
  // U+2500 in ASCII mode becomes '-'; a character with no substitute that is also missing from the
  // codeset becomes '?'.
  return OneByte(substitute != nullptr ? substitute->ascii : '?');
}

// The character as one byte of the locale's 8-bit character set, where it
// has it and the byte is no control character there.
bool GlyphEncoder::InCodeset(char32_t character, TerminalGlyph& glyph) {
  if (to_codeset_ == reinterpret_cast<iconv_t>(-1)) return false;
  std::string utf8;
  AppendUtf8(utf8, character);
  char* in = utf8.data();
  std::size_t in_left = utf8.size();
  std::array<char, 8> converted{};
  char* out = converted.data();
  std::size_t out_left = converted.size();
  // Resetting the state makes each character convert from the initial shift state.
  iconv(to_codeset_, nullptr, nullptr, nullptr, nullptr);
  const bool whole =
      iconv(to_codeset_, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
  const auto byte = static_cast<unsigned char>(converted[0]);
  // A failed or partial conversion is rejected, as is a result of more than one byte or a byte
  // below A0h. In ISO-8859-1, U+00E9 gives E9h and is accepted.
  if (!whole || converted.size() - out_left != 1 || byte < 0xA0) return false;
  glyph = OneByte(converted[0]);
  return true;
}

}  // namespace taviron
