// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace zarnet {
namespace {

// Easter by the anonymous Gregorian algorithm, written independently.
Date ReferenceWesternEaster(int y) {
  // The variables follow the letters of the anonymous Gregorian algorithm: a is the year's place
  // in the 19-year lunar cycle, and b and c split the year into its century and its year of the
  // century. For 2024 this gives a=10, b=20, c=24, d=5 and e=0.
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  // Going on with 2024: f=28/25=1, g=(20-1+1)/3=6, and h=(190+20-5-6+15)%30=214%30=4.
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  // For 2024: i=6, k=0, l=(32+0+12-4-0)%7=40%7=5.
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // For 2024, m=0 and h+l-7m+114=123, so the month is 123/31=3 and the day is 123%31+1=31. That is
  // March 31, the same as the 2024 case in EasterDates.
  return {y, (h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1};
}

// Orthodox Easter by Meeus' Julian algorithm, moved to the Gregorian calendar
// by the days between the two: 13 from 1900 to 2099, 14 in the 2100s, ...
Date ReferenceOrthodoxEaster(int y) {
  // For 2024: a=0, b=1 (2023 is 7*289), c=10 and d=205%30=25.
  const int a = y % 4, b = y % 7, c = y % 19, d = (19 * c + 15) % 30;
  // The sum stays positive because d is at most 29, so % never gets a negative operand. For 2024,
  // e=13%7=6.
  const int e = (2 * a + 4 * b - d + 34) % 7;
  // This is still the Julian date. For 2024, 145/31=4 and 145%31+1=22 give April 22.
  const int month = (d + e + 114) / 31, day = (d + e + 114) % 31 + 1;
  // Years below 2100 keep 13 days, which covers the 1900 to 2099 part of the tested range.
  int shift = 13;
  // Each century year from 2100 up to y that 400 does not divide adds one day. So 2101 gets 14,
  // and 2400 gets 16 (for 2100, 2200 and 2300, but not 2400).
  for (int century = 2100; century <= y; century += 100)
    if (century % 400 != 0) ++shift;
  // The shift goes through the day of the year so that it can cross a month end. April 22, 2024 is
  // day 113; adding 13 gives day 126, which is May 5.
  return DateFromDayOfYear(y, DayOfYear({y, month, day}) + shift);
}

// Hand-checked cases come first. Then every year is compared with the independent reference
// formulas above.
TEST(Calendar, EasterDates) {
  struct Case {
    int year;
    Date orthodox, western;
  } cases[] = {
      {2010, {2010, 4, 4}, {2010, 4, 4}},
      {2024, {2024, 5, 5}, {2024, 3, 31}},
      {2025, {2025, 4, 20}, {2025, 4, 20}},
      {2021, {2021, 5, 2}, {2021, 4, 4}},
      {2008, {2008, 4, 27}, {2008, 3, 23}},  // the earliest Western Easter of the century
      {2038, {2038, 4, 25}, {2038, 4, 25}},
      {2101, {2101, 4, 24}, {2101, 4, 17}},  // the Julian calendar is 14 days behind by now
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OrthodoxEaster(c.year), c.orthodox) << c.year;
    EXPECT_EQ(WesternEaster(c.year), c.western) << c.year;
  }
  // This range crosses the century years where the Julian shift grows, and 2000 and 2400, which
  // the shift skips.
  for (int y = 1900; y <= 2400; ++y) {
    EXPECT_EQ(WesternEaster(y), ReferenceWesternEaster(y)) << y;
    EXPECT_EQ(OrthodoxEaster(y), ReferenceOrthodoxEaster(y)) << y;
  }
}

TEST(Calendar, WeekdaysAndDays) {
  // Weekday numbers run from 1 for Sunday to 7 for Saturday, as these three cases pin down.
  EXPECT_EQ(Weekday({2026, 12, 10}), 5);  // a Thursday
  EXPECT_EQ(Weekday({2024, 3, 31}), 1);   // Easter Sunday
  EXPECT_EQ(Weekday({2000, 1, 1}), 7);    // a Saturday
  // Day 256 is September 12 in a leap year and September 13 in a common year, the pair the
  // Programmer`s day cases rely on.
  EXPECT_EQ(DayOfYear({2024, 9, 12}), 256);
  EXPECT_EQ(DayOfYear({2025, 9, 13}), 256);
  // Day 60 is the leap day in a leap year and March 1 otherwise.
  EXPECT_EQ(DateFromDayOfYear(2024, 60), (Date{2024, 2, 29}));
  EXPECT_EQ(DateFromDayOfYear(2025, 60), (Date{2025, 3, 1}));
}

// HolidaysOn gives indices into HolidayTable. The name is compared in language 0, which
// NamesByInterfaceLanguage shows to be English.
bool HasHoliday(const Date& d, const std::string& name) {
  const auto hits = HolidaysOn(d);
  return std::any_of(hits.begin(), hits.end(), [&](const HolidayToday& h) {
    return HolidayName(HolidayTable()[h.entry], 0) == name;
  });
}

// The feasts tied to Easter here follow the Orthodox date. In 2024, Orthodox Easter May 5 plus 39
// days is Ascension, June 13, and plus 49 days is Trinity, June 23; Palm Sunday is a week before.
// Western Easter, March 31, would put Ascension on May 9.
TEST(Calendar, MovableHolidays) {
  struct Case {
    Date day;
    const char* name;
    bool shown;
  } cases[] = {
      {{2024, 9, 12}, "Programmer`s day", true},  // the 256th day of a leap year
      {{2024, 9, 13}, "Programmer`s day", false},
      {{2025, 9, 13}, "Programmer`s day", true},
      {{2025, 9, 12}, "Programmer`s day", false},
      {{2025, 1, 20}, "Martin Luther King Day", true},  // third Monday
      {{2025, 1, 13}, "Martin Luther King Day", false},
      {{2025, 1, 27}, "Martin Luther King Day", false},
      {{2025, 1, 21}, "Martin Luther King Day", false},  // third week, but a Tuesday
      {{2026, 1, 19}, "Martin Luther King Day", true},
      {{2025, 2, 17}, "Martin Luther King Day", false},  // third Monday of February
      {{2025, 11, 27}, "Thanksgiving", true},            // fourth Thursday
      {{2025, 11, 20}, "Thanksgiving", false},
      {{2024, 11, 28}, "Thanksgiving", true},
      {{2026, 11, 26}, "Thanksgiving", true},
      {{2024, 5, 5}, "Easter", true},
      {{2024, 3, 31}, "Easter", true},
      {{2024, 4, 28}, "The entry into Jerusalem", true},  // Palm Sunday
      {{2024, 6, 13}, "Ascension Of Our Lord", true},     // a Thursday
      {{2024, 6, 14}, "Ascension Of Our Lord", false},
      {{2024, 6, 23}, "Trinity Sunday", true},
      {{2024, 6, 24}, "Trinity Sunday", false},
      {{2025, 6, 8}, "Trinity Sunday", true},
  };
  // The date is streamed in full because one name is checked on several days.
  for (const Case& c : cases)
    EXPECT_EQ(HasHoliday(c.day, c.name), c.shown)
        << c.name << " " << c.day.year << "-" << c.day.month << "-" << c.day.day;
}

TEST(Calendar, LastWeekdayRule) {
  // Not used by the table itself, so a made-up entry: the last Sunday of May.
  const auto e = ParseHolidayEntry("****l.1.05#ALL#R_NEWYEAR#a#b#c#d#e#f#g#h#i#j#");
  ASSERT_TRUE(e);
  EXPECT_EQ(ResolveHolidayDate(*e, {2025, 5, 25}), (Date{2025, 5, 25}));
  // A result with month 0 means the entry does not fall on this day. May 18, 2025 is a Sunday, but
  // not the last one of May.
  EXPECT_EQ(ResolveHolidayDate(*e, {2025, 5, 18}).month, 0);
  EXPECT_EQ(ResolveHolidayDate(*e, {2026, 5, 31}), (Date{2026, 5, 31}));
  // June 29, 2025 is a last Sunday, but of June, not May.
  EXPECT_EQ(ResolveHolidayDate(*e, {2025, 6, 29}).month, 0);
  // February's last week moves with the leap day.
  const auto feb = ParseHolidayEntry("****l.5.02#ALL#R_NEWYEAR#a#b#c#d#e#f#g#h#i#j#");
  ASSERT_TRUE(feb);
  EXPECT_EQ(ResolveHolidayDate(*feb, {2024, 2, 29}), (Date{2024, 2, 29}));
  // February 22, 2024 is a Thursday, but the leap day makes February 29 the last one.
  EXPECT_EQ(ResolveHolidayDate(*feb, {2024, 2, 22}).month, 0);
  EXPECT_EQ(ResolveHolidayDate(*feb, {2025, 2, 27}), (Date{2025, 2, 27}));
}

TEST(Calendar, TableTexts) {
  // Ten names, each closed by '#'.
  const std::string names = "ru#en#de#fr#es#zh#it#cs#ja#ko#";
  // Text after the tenth name is ignored; names[9] still comes out as "ko".
  const auto ok = ParseHolidayEntry("01.01.0000#ALL#R_NEWYEAR#" + names + "ignored#");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->date, "01.01.0000");
  EXPECT_EQ(ok->tag, "ALL");
  EXPECT_EQ(ok->picture, "R_NEWYEAR");
  EXPECT_EQ(ok->names[0], "ru");
  EXPECT_EQ(ok->names[9], "ko");
  // Each bad line breaks a single field length or the name count, so each rule is tested on its
  // own.
  const char* bad[] = {
      "",
      "01.01.000#ALL#R_NEWYEAR#ru#en#de#fr#es#zh#it#cs#ja#ko#",  // short date
      "01.01.0000#AL#R_NEWYEAR#ru#en#de#fr#es#zh#it#cs#ja#ko#",  // short tag
      "01.01.0000#ALL#R_NEWYEA#ru#en#de#fr#es#zh#it#cs#ja#ko#",  // short picture
      "01.01.0000#ALL#R_NEWYEAR#ru#en#de#fr#es#zh#it#cs#ja#ko",  // last name unterminated
      "01.01.0000#ALL#R_NEWYEAR#ru#en#de#fr#es#zh#it#cs#ja#",    // nine names
      "01.01.0000#ALL#R_NEWYEAR#ru##de#fr#es#zh#it#cs#ja#ko#",   // an empty name
  };
  for (const char* text : bad) EXPECT_FALSE(ParseHolidayEntry(text)) << text;

  // Every row of the built-in table parses: none is dropped.
  EXPECT_EQ(HolidayTable().size(), 82u);
  EXPECT_EQ(HolidayTable().front().picture, "R_NEWYEAR");
  EXPECT_EQ(HolidayTable().back().date, "25.12.0000");
}

TEST(Calendar, NamesByInterfaceLanguage) {
  // On May 9, 2025 the first entry HolidaysOn gives is the Victory day row.
  const HolidayEntry& victory = HolidayTable()[HolidaysOn({2025, 5, 9})[0].entry];
  EXPECT_EQ(HolidayName(victory, 0), "Victory day in Great Patriotic war");
  EXPECT_EQ(HolidayName(victory, 1), "День Победы в Великой Отечественной войне");
  EXPECT_EQ(HolidayName(victory, 2), "Tag des Sieges im Großen Vaterländischen Krieg");
  EXPECT_EQ(HolidayName(victory, 9), "대조국전쟁 승전 기념일");
  // Indices out of range on either side fall back to index 0.
  EXPECT_EQ(HolidayName(victory, 10), HolidayName(victory, 0));
  EXPECT_EQ(HolidayName(victory, -1), HolidayName(victory, 0));
}

TEST(Calendar, Hints) {
  struct Case {
    Date day;
    int language;
    std::vector<std::string> hints;
  } cases[] = {
      {{2025, 5, 9},
       0,
       {"Victory day in Great Patriotic war (80-th anniversary, Russian Festival)"}},
      {{2025, 5, 9}, 1, {"День Победы в Великой Отечественной войне (80-летие, Праздник России)"}},
      {{2025, 1, 1}, 0, {"New Year"}},                          // no kind, no year
      {{2025, 6, 22}, 0, {"Day of remembrance and mourning"}},  // "RU-" has no kind
      {{2025, 2, 2},
       0,
       {"The day of the victory of Soviet forces in the battle of Stalingrad (82-th anniversary, "
        "Russian Festival)",
        "Candlemas (Catholic feast)"}},
      {{2025, 4, 20}, 0, {"Easter (The Orthodox holiday)", "Easter (Catholic feast)"}},
      {{2025, 3, 3}, 0, {}},
  };
  for (const Case& c : cases) {
    // The language index is global, so each case sets it before the hints are built. The hints
    // come out in HolidaysOn's order, which puts the Orthodox Easter before the Catholic one.
    SetLanguageIndex(c.language);
    std::vector<std::string> hints;
    for (const HolidayToday& h : HolidaysOn(c.day)) hints.push_back(HolidayHint(h));
    EXPECT_EQ(hints, c.hints) << c.day.month << "/" << c.day.day;
  }
  // This sets the language back to 0 so that later tests reading names get English.
  SetLanguageIndex(0);
}

TEST(Calendar, SignsAndAnimals) {
  // Sign 1 begins on March 21 and sign 12 ends on March 20. December 22 starts sign 10 and January
  // 21 starts sign 11, so each boundary is checked from both sides.
  EXPECT_EQ(ZodiacSign({2025, 3, 21}), 1);
  EXPECT_EQ(ZodiacSign({2025, 3, 20}), 12);
  EXPECT_EQ(ZodiacSign({2025, 1, 10}), 10);
  EXPECT_EQ(ZodiacSign({2025, 12, 22}), 10);
  EXPECT_EQ(ZodiacSign({2025, 12, 21}), 9);
  EXPECT_EQ(ZodiacSign({2025, 1, 21}), 11);
  EXPECT_EQ(ZodiacSign({2025, 8, 24}), 6);
  // The animal index goes up by one each year and wraps every 12 years. With 2020 at 0, 2024 is 4
  // and 2031 is 11.
  EXPECT_EQ(AnimalOfYear(2024), 4);   // dragon
  EXPECT_EQ(AnimalOfYear(2020), 0);   // rat
  EXPECT_EQ(AnimalOfYear(2028), 8);   // monkey
  EXPECT_EQ(AnimalOfYear(2031), 11);  // pig
  // Sign numbers are zero-padded to two digits in the picture name.
  EXPECT_EQ(SignPicture(1), "R_01");
  EXPECT_EQ(SignPicture(12), "R_12");
  EXPECT_EQ(AnimalPicture(AnimalOfYear(2024)), "R_VOSDRAG");
  EXPECT_EQ(AnimalPicture(AnimalOfYear(2031)), "R_VOSPIG0");
  // WordUtf8 follows the global language, so it is set to English before the words are compared.
  SetLanguageIndex(0);
  EXPECT_EQ(WordUtf8(SignWord(12)), "Pisces");
  EXPECT_EQ(WordUtf8(AnimalWord(AnimalOfYear(2026))), "Year Of The Horse");
  EXPECT_EQ(WordUtf8(MonthWord(9)), "September");
}

}  // namespace
}  // namespace zarnet
