// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/settings.h"

#include <vector>

#include "base/atomic_file.h"
#include "base/number_text.h"

namespace zarnet {
namespace {

constexpr char kRecordOn = '\xE8';   // и
constexpr char kRecordOff = '\xEB';  // л

// Only '1' and '0' are taken; for any other character, including the '\0' past the end of a short
// line, *v keeps its value and the result is false.
bool Flag(char c, bool* v) {
  if (c == '1')
    *v = true;
  else if (c == '0')
    *v = false;
  else
    return false;
  return true;
}

// Writes only a digit within lo..hi: Digit('7', 1, 6, &v) leaves v as it was, so a damaged
// position keeps the value passed in.
void Digit(char c, int lo, int hi, int* v) {
  if (c >= '0' + lo && c <= '0' + hi) *v = c - '0';
}

// Keeps *v when ReadInteger gives no value or one outside lo..hi, so "200" for a font percentage
// (50..150) leaves the old one.
void Number(const std::string& text, int lo, int hi, int* v) {
  const auto n = ReadInteger(text);
  if (n && *n >= lo && *n <= hi) *v = static_cast<int>(*n);
}

void ReadSwitchLine(const std::string& l, Settings& s) {
  // Positions count from 1; one past the line's end reads '\0', which no Flag, Digit or letter
  // test below accepts, so a shorter switch line keeps the values passed in for the missing
  // positions.
  auto at = [&](int pos) { return static_cast<int>(l.size()) >= pos ? l[pos - 1] : '\0'; };
  Digit(at(1), 0, 9, &s.Language);
  // One character holds both switches; any code other than 0 to 3 leaves both as they were.
  switch (at(2)) {
    case '0':
      s.SoundOn = false, s.MusicOn = false;
      break;
    case '1':
      s.SoundOn = true, s.MusicOn = true;
      break;
    case '2':
      s.SoundOn = true, s.MusicOn = false;
      break;
    case '3':
      s.SoundOn = false, s.MusicOn = true;
      break;
  }
  Flag(at(3), &s.GifAnimation);
  Flag(at(4), &s.OptFlyCards);
  Digit(at(5), 1, 2, &s.PlayerListMode);
  Flag(at(6), &s.NetGame);
  Flag(at(7), &s.OwnCursor);
  Digit(at(8), 1, 6, &s.FlySpeed);
  Digit(at(9), 1, 5, &s.WindowMode);
  // 'R' means true and '#' false; any other character keeps the value.
  if (at(10) == 'R' || at(10) == '#') s.LaunchReported = at(10) == 'R';
  if (at(11) == 'L' || at(11) == '#') s.LikeSent = at(11) == 'L';
  Digit(at(12), 0, 1, &s.RadioListSource);
  Digit(at(13), 1, 8, &s.CaptionColour);
  Flag(at(14), &s.NewButtons);
  Flag(at(15), &s.LibraryWindows);
  Digit(at(16), 1, 3, &s.WindowStyle);
  Flag(at(17), &s.MenuDesign);
  Flag(at(18), &s.TableDesign);
  Flag(at(19), &s.SaluteButtons);
  Flag(at(20), &s.SaluteCards);
}

std::string SwitchLine(const Settings& s) {
  // Twenty positions, the same that ReadSwitchLine reads, each one written below.
  std::string l(20, '#');
  auto flag = [](bool b) { return b ? '1' : '0'; };
  l[0] = static_cast<char>('0' + s.Language);
  // The inverse of the reader's table: sound on with music off writes '2', both off '0'.
  l[1] = s.SoundOn && s.MusicOn ? '1' : s.SoundOn ? '2' : s.MusicOn ? '3' : '0';
  l[2] = flag(s.GifAnimation);
  l[3] = flag(s.OptFlyCards);
  l[4] = static_cast<char>('0' + s.PlayerListMode);
  l[5] = flag(s.NetGame);
  l[6] = flag(s.OwnCursor);
  // A speed outside 1..6 writes '4', which the reader accepts.
  l[7] = '4';
  if (s.FlySpeed >= 1 && s.FlySpeed <= 6) l[7] = static_cast<char>('0' + s.FlySpeed);
  l[8] = static_cast<char>('0' + s.WindowMode);
  l[9] = s.LaunchReported ? 'R' : '#';
  l[10] = s.LikeSent ? 'L' : '#';
  l[11] = static_cast<char>('0' + s.RadioListSource);
  l[12] = static_cast<char>('0' + s.CaptionColour);
  l[13] = flag(s.NewButtons);
  l[14] = flag(s.LibraryWindows);
  l[15] = '1';
  if (s.WindowStyle >= 1 && s.WindowStyle <= 3) l[15] = static_cast<char>('0' + s.WindowStyle);
  l[16] = flag(s.MenuDesign);
  l[17] = flag(s.TableDesign);
  l[18] = flag(s.SaluteButtons);
  l[19] = flag(s.SaluteCards);
  return l;
}

std::string BackgroundNumber(int pattern, int colour) {
  std::string t = std::to_string(pattern) + std::to_string(colour);
  if (t.size() == 2) t.insert(0, 1, '0');
  return t;
}

}  // namespace

// "c-nnn": c from 1 to 6 picks the largest nnn allowed, so "3-035" passes and "3-052" fails (52 >
// 51); "3-000" passes as well.
bool ValidCountryCode(const std::string& code) {
  static const int kCountries[7] = {0, 48, 51, 35, 14, 23, 54};
  if (code.size() != 5 || code[1] != '-') return false;
  if (code[0] < '1' || code[0] > '6') return false;
  for (int i = 2; i < 5; ++i)
    if (code[i] < '0' || code[i] > '9') return false;
  return std::stoi(code.substr(2)) <= kCountries[code[0] - '0'];
}

Settings DefaultSettings(const std::string& defaultPlayerName) {
  Settings s;
  s.LastPlayerName = defaultPlayerName;
  return s;
}

// Lines count from 1; the header lines at 1, 3, 5, 7, 9, 18, 21, 23, 25 and 32 are never read,
// only the data lines between them.
Settings ParseSettings(const std::string& text, Settings s) {
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.size() < 35) return s;
  auto line = [&](int n) -> const std::string& { return lines[n - 1]; };
  ReadSwitchLine(line(2), s);
  Number(line(4), 0, 47, &s.FaceDesign);
  // "071" gives BackSet 7 and BackAlwaysOne true; a line shorter than three characters keeps both.
  if (line(6).size() >= 3) {
    int set = s.BackSet;
    Number(line(6).substr(0, 2), 0, 12, &set);
    s.BackSet = set;
    s.BackAlwaysOne = line(6)[2] == '1';
  }
  if (!line(8).empty()) s.OptBlackHand = line(8)[0] != '0';
  if (line(8).size() >= 2) s.OptReplaceDeuce = line(8)[1] != '0';
  if (line(8).size() >= 4) s.FourColourSuits = line(8)[3] == '1';
  if (line(8).size() >= 5) s.AutoCollect = line(8)[4] == '1';
  if (line(8).size() >= 3) {
    const char level = line(8)[2];
    // Any letter but 'S' or 'E', the writer's '#' among them, reads as Standard.
    s.Opponent = level == 'S'   ? OpponentLevel::Strong
                 : level == 'E' ? OpponentLevel::Expert
                                : OpponentLevel::Standard;
  }
  for (int r = 0; r < 4; ++r) {
    if (line(10 + r).size() > 1) s.Fonts[r].name = line(10 + r);
    Number(line(14 + r), 50, 150, &s.Fonts[r].percentage);
  }
  // Taken as they stand, even when empty.
  s.LastServerAddress = line(19);
  s.LastServerPort = line(20);
  if (line(22).size() >= 3) {
    int pattern = s.BgPattern, colour = s.BgColour;
    Number(line(22).substr(0, 2), 0, 10, &pattern);
    Digit(line(22)[2], 0, 6, &colour);
    s.BgPattern = pattern;
    s.BgColour = colour;
  }
  s.LastPlayerName = line(24);
  s.RecordsAddress = line(26);
  // The nick is cut to 12 bytes here and the city to 15 below.
  s.PassportNick = line(27).substr(0, 12);
  if (ValidCountryCode(line(28))) s.PassportCountry = line(28);
  s.PassportCity = line(29).substr(0, 15);
  // Anything but exactly "W" reads as 'M'.
  s.PassportSex = line(30) == "W" ? 'W' : 'M';
  s.SecondServiceAddress = line(31);
  s.RecordGames = line(33).size() == 1 && line(33)[0] == kRecordOn;
  Number(line(34), 1, 2, &s.RecordMode);
  Number(line(35), 10, 5000, &s.FrameDelay);
  return s;
}

// The order must match ParseSettings' line numbers: 35 lines with the headers at the same places.
std::string SettingsText(const Settings& s) {
  std::vector<std::string> l = {
      "<# General>",
      SwitchLine(s),
      "<# Cards>",
      std::to_string(s.FaceDesign),
      "<# Decks>",
      RightAligned(s.BackSet, 2, '0') + (s.BackAlwaysOne ? "1" : "0"),
      "<# Individual>",
      std::string{s.OptBlackHand ? '1' : '0', s.OptReplaceDeuce ? '1' : '0',
                  s.Opponent == OpponentLevel::Strong   ? 'S'
                  : s.Opponent == OpponentLevel::Expert ? 'E'
                                                        : '#',
                  s.FourColourSuits ? '1' : '#', s.AutoCollect ? '1' : '#', '#'},
      "<# Fonts>",
  };
  for (const FontRole& f : s.Fonts) l.push_back(f.name);
  for (const FontRole& f : s.Fonts) l.push_back(std::to_string(f.percentage));
  const std::vector<std::string> rest = {
      "<# IP & Port>",
      s.LastServerAddress,
      s.LastServerPort,
      "<# Background>",
      BackgroundNumber(s.BgPattern, s.BgColour),
      "<# Name Of Player>",
      s.LastPlayerName,
      "<# World Top Ten>",
      s.RecordsAddress,
      s.PassportNick,
      s.PassportCountry,
      s.PassportCity,
      std::string(1, s.PassportSex),
      s.SecondServiceAddress,
      "<# Save Games as GIF>",
      std::string(1, s.RecordGames ? kRecordOn : kRecordOff),
      std::to_string(s.RecordMode),
      std::to_string(s.FrameDelay),
  };
  l.insert(l.end(), rest.begin(), rest.end());
  std::string text;
  // CR LF follows every line, the last included.
  for (const std::string& line : l) text += line + "\r\n";
  return text;
}

Settings LoadSettings(const std::string& folder, const std::string& defaultPlayerName) {
  const Settings defaults = DefaultSettings(defaultPlayerName);
  const std::string path = folder + "/" + kSettingsFileName;
  // A second read is tried when the first fails; a file that is read but holds fewer than 35 lines
  // still gives the defaults through ParseSettings.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (const auto text = ReadWholeFile(path)) return ParseSettings(*text, defaults);
  }
  return defaults;
}

bool SaveSettings(const std::string& folder, const Settings& s) {
  const std::string path = folder + "/" + kSettingsFileName;
  const std::string text = SettingsText(s);
  // The second ReplaceFile runs only when the first returns false.
  return ReplaceFile(path, text) || ReplaceFile(path, text);  // one retry
}

}  // namespace zarnet
