// SPDX-License-Identifier: GPL-3.0-or-later
// The coach at the table, driven by keys and clicks: the last trick after
// each trick of a fixed deal, the expert's hint in a fixed position, the
// review of a fixed deal against an exhaustive solve of its last tricks, and
// the statistics and history windows over hand-made files.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/coach.h"
#include "app/form_history.h"
#include "app/form_review.h"
#include "app/form_stats.h"
#include "app/main_window.h"
#include "engine/engine.h"
#include "engine/match.h"
#include "records/coach_journal.h"
#include "records/history_stats.h"
#include "table/kuv_button.h"
#include "tests/app/window_play.h"
#include "tests/support/exhaustive_solve.h"
#include "tests/support/form_access.h"
#include "tests/support/quiet_outlets.h"

namespace zarnet {
namespace {

using testing::ClickCard;

// A fixed deal: a deck shuffled from a fixed seed.
std::string FixedDeck(uint64_t seed) {
  // Seeding the game's generator before ShuffleDeck makes the same seed give the same deck every
  // run.
  Game g;
  g.rng.Seed(seed);
  ShuffleDeck(g);
  std::string bytes;
  // The deck is indexed from 1 to 40. Each card's bytes are appended in that order, which is the
  // form PresetDeck takes in Start.
  for (int i = 1; i <= 40; ++i) bytes += g.gs.Deck[i].Bytes();
  return bytes;
}

void SaveSheet(QWidget& w, const QString& name) {
  // ZARNET_SHEETS_DIR comes from the build. The folder is made here if it is missing, because save
  // writes nothing into a folder that does not exist.
  QDir().mkpath(ZARNET_SHEETS_DIR);
  w.grab().save(QString(ZARNET_SHEETS_DIR) + "/" + name + ".png");
}

class CoachWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language index is global and other tests change it, so each test starts in English.
    SetLanguageIndex(0);
    folder = dir.path().toStdString();
    testing::InstallProgramFolder(folder, testing::QuietSettings("Mr.X"));
  }
  // This resets the language even after a test that switched to Russian fails partway through.
  void TearDown() override { SetLanguageIndex(0); }

  std::unique_ptr<TForm1> Open(int windowMode = 1, int language = 0) {
    Settings s = testing::QuietSettings("Mr.X");
    s.WindowMode = windowMode;
    s.Language = language;
    // The settings are written before OpenWindow, so the window reads this size and language at
    // start-up.
    SaveSettings(folder, s);
    auto form = testing::OpenWindow(folder);
    form->Table().PauseScale = 0;
    // A prepared answer to the welcome dialog accepts the name "Tester", and the end-of-game
    // callback does nothing. This way no dialog waits for a click during a test.
    testing::WindowsOf(*form).welcome = [](int) { return WelcomeResult{true, "Tester", ""}; };
    testing::WindowsOf(*form).endOfGame = [](int, int32_t, int) {};
    form->show();
    // RunStartUp comes before EndIntro, which leaves the window at the menu, ready for
    // MenuLineClick.
    form->RunStartUp();
    form->EndIntro();
    return form;
  }

  // A new player's series whose first deal is `deck`, at the start button.
  void Start(TForm1& form, const std::string& deck) {
    // The deck has to be set before the new-player line is clicked, because that click deals the
    // first hand.
    form.ProgramShown().game.PresetDeck = deck;
    form.MenuLineClick(kSlotNewPlayer);
    // The coach is told the starting position, so its log starts with the deal as dealt.
    form.Coach().Note();
    ASSERT_FALSE(form.ProgramShown().game.gs.DealOver);
  }

  // One step as a player makes it, with the coach told afterwards.
  static void Step(TForm1& form) {
    GameState& gs = form.ProgramShown().game.gs;
    TKuvCardsButton* upper = form.Table().Button7;
    // The game button has priority: while it is shown and enabled, it is what a player would
    // press.
    if (upper->isVisible() && upper->isEnabled() && !gs.DealOver) {
      QTest::mouseClick(upper, Qt::LeftButton);
    } else if (gs.DealPhase == 2 && gs.Turn == 2) {
      ClickCard(form, 1);
    } else {
      // In every other case one timer tick lets the computer side make its move.
      form.Timer1Timer();
    }
    form.Coach().Note();
  }

  static void PlayOut(TForm1& form) {
    // The 400-step cap keeps a stuck deal from looping forever. The assertion then reports it.
    for (int guard = 0; guard < 400 && !form.ProgramShown().game.gs.DealOver; ++guard) Step(form);
    ASSERT_TRUE(form.ProgramShown().game.gs.DealOver);
  }

  QTemporaryDir dir;
  std::string folder;
};

TEST_F(CoachWindowTest, LastTrickShowsTheTwoCardsOfEachTrickUntilAKey) {
  auto form = Open();
  Start(*form, FixedDeck(7));
  GameState& gs = form->ProgramShown().game.gs;
  TCoach& coach = form->Coach();
  TLastTrickPanel* panel = coach.LastTrick();
  // Before any trick the panel says there is none.
  QTest::keyClick(form.get(), Qt::Key_L);
  EXPECT_TRUE(panel->isVisible());
  // An empty led card is how the panel shows that no trick has been collected yet.
  EXPECT_EQ(panel->Led(), EmptyCard);
  QTest::keyClick(panel, Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());

  int tricks = 0;
  for (int guard = 0; guard < 400 && !gs.DealOver; ++guard) {
    // The two cards are read before Step, because collecting the trick takes them off the table.
    if (gs.Turn == kTurnTrickDone && form->Table().Button7->isEnabled()) {
      const CardCode led = gs.Table[1], answer = gs.Table[2];
      Step(*form);  // collects the trick
      ++tricks;
      // Odd tricks open the panel with the L key and even tricks with the coach's button, so both
      // routes are tested on the same deal.
      if (tricks % 2 == 1) {
        QTest::keyClick(form.get(), Qt::Key_L);
      } else {
        QTest::mouseClick(coach.LastTrickButton(), Qt::LeftButton);
      }
      ASSERT_TRUE(panel->isVisible()) << tricks;
      EXPECT_EQ(panel->Led(), led) << tricks;
      EXPECT_EQ(panel->Answer(), answer) << tricks;
      // As a screen reader reads it.
      QAccessibleInterface* said = QAccessible::queryAccessibleInterface(panel);
      ASSERT_NE(said, nullptr);
      EXPECT_EQ(said->text(QAccessible::Name), "Last trick");
      EXPECT_TRUE(said->text(QAccessible::Description).contains(SpokenCard(led)));
      EXPECT_TRUE(said->text(QAccessible::Description).contains(SpokenCard(answer)));
      if (tricks == 5) SaveSheet(*form, "coach_last_trick_small_en");
      // Any key or a click puts it away.
      if (tricks % 2 == 1)
        QTest::keyClick(panel, Qt::Key_Space);
      else
        QTest::mouseClick(panel, Qt::LeftButton);
      EXPECT_FALSE(panel->isVisible());
    } else {
      Step(*form);
    }
  }
  // The button collects 19 tricks here. The last one is not collected by it, so the loop counts
  // 19.
  EXPECT_EQ(tricks, 19);  // the last trick stays on the table
}

// The graphics library's table design colours every button of the table,
// the coach's beside the game's.
TEST_F(CoachWindowTest, ButtonsTakeTheTableDesignsColours) {
  for (const bool design : {true, false}) {
    auto form = Open();
    form->ProgramShown().settings.TableDesign = design;
    Start(*form, FixedDeck(7));
    const TKuvCardsButton* game = form->Table().Button7;
    // With the table design on, the game button uses DCards; with it off, it uses DRed. The
    // coach's two buttons must match whichever is in effect.
    EXPECT_EQ(game->ColorSB(), design ? TColorSB::DCards : TColorSB::DRed);
    for (const char* name : {"BLastTrick", "BReview"}) {
      const auto* b = form->findChild<TKuvCardsButton*>(name);
      ASSERT_NE(b, nullptr) << name;
      EXPECT_TRUE(b->isVisible()) << name;
      EXPECT_EQ(b->ColorSB(), game->ColorSB()) << name << " " << design;
      EXPECT_EQ(b->FontColor(), game->FontColor()) << name << " " << design;
    }
  }
}

TEST_F(CoachWindowTest, HintMarksTheExpertsCardAtTheTurnOnly) {
  auto form = Open();
  Start(*form, FixedDeck(11));
  Game& game = form->ProgramShown().game;
  GameState& gs = game.gs;
  TCoach& coach = form->Coach();
  // The player's turn in the fourth trick.
  for (int guard = 0; guard < 400 && !(gs.PlayedNext >= 7 && gs.Turn == 2 && gs.DealPhase == 2);
       ++guard)
    Step(*form);
  ASSERT_EQ(gs.Turn, 2);
  // A copy of the game is solved without its view and hooks, so the expert's choice cannot draw on
  // the window or touch it.
  Game copy = game;
  copy.view = nullptr;
  copy.hooks = nullptr;
  const StrongChoice expected = StrongChoose(copy, 2, coach.expertSettings);

  QTest::keyClick(form.get(), Qt::Key_H);
  ASSERT_TRUE(coach.Hinted().has_value());
  EXPECT_EQ(coach.Hinted()->card, expected.card);
  EXPECT_EQ(coach.Hinted()->replaceDeuce, expected.replaceDeuce);
  EXPECT_TRUE(coach.HintText().contains(SpokenCard(expected.card)));
  QAccessibleInterface* note =
      QAccessible::queryAccessibleInterface(form->findChild<QLabel*>("HintNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(QAccessible::Name), coach.HintText());
  // When the expert would replace the deuce, the mark goes on the trump deuce in hand instead of
  // on the card taken.
  const CardCode marked = expected.replaceDeuce ? CardCode{'2', gs.Trump} : expected.card;
  int slot = 0;
  // The player's hand has slots 1 to 3. A slot of 0 would mean the marked card is not in hand.
  for (int k = 1; k <= 3; ++k)
    if (gs.Hand[2][k] == marked) slot = k;
  ASSERT_NE(slot, 0);
  ASSERT_TRUE(coach.HintMark()->isVisible());
  EXPECT_TRUE(coach.HintMark()->geometry().contains(coach.HandSlotRect(slot).center()));
  SaveSheet(*form, "coach_hint_small_en");

  // Playing a card puts the hint away; the computer's turn has none.
  ClickCard(*form, slot);
  coach.Note();
  EXPECT_FALSE(coach.HintMark()->isVisible());
  EXPECT_FALSE(coach.HintAllowed());
  // Never in a net game.
  for (int guard = 0; guard < 50 && gs.Turn != 2; ++guard) Step(*form);
  ASSERT_TRUE(coach.HintAllowed());
  testing::HeardLine line;
  PeerHostMatch net(line);
  Match* const local = game.match;
  // The match pointer is swapped for a peer match to stand for a net game. It is put back before
  // the test ends, while the form still uses the game.
  game.match = &net;
  EXPECT_FALSE(coach.HintAllowed());
  EXPECT_FALSE(coach.ShowHint());
  EXPECT_FALSE(coach.Hinted().has_value());
  game.match = local;
}

TEST_F(CoachWindowTest, ReviewListsWhatEachMoveCostAsTheExhaustiveSolveSays) {
  auto form = Open();
  TCoach& coach = form->Coach();
  // The Strong level makes the exhaustive review quicker, as the note on this line says.
  coach.expertSettings = SettingsForLevel(OpponentLevel::Strong);  // quicker, same window
  Start(*form, FixedDeck(23));
  PlayOut(*form);
  ASSERT_TRUE(coach.ReviewAllowed());
  const DealLog log = coach.Log();

  bool checked = false;
  // The review window is modal, so the R key below does not return until it closes. A zero-delay
  // timer runs these checks inside the window's own event loop and then accepts it.
  QTimer::singleShot(0, [&] {
    auto* review = qobject_cast<TFReview*>(QApplication::activeModalWidget());
    ASSERT_NE(review, nullptr);
    // The analysis runs in the background. Ready is polled for up to 20 seconds before the results
    // are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return review->Ready(); }, 20000));
    const DealReview& r = review->Result();
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(review->SummaryText(), ReviewSummary(r));
    EXPECT_TRUE(
        QRegularExpression("^\\d+ moves cost \\d+ points; the deal was (won by \\d+|lost by "
                           "\\d+|drawn)$")
            .match(review->SummaryText())
            .hasMatch())
        << review->SummaryText().toStdString();
    QTest::keyClick(review, Qt::Key_End);
    EXPECT_EQ(review->Trick(), review->Tricks());
    // The last four tricks, where every line of play can be tried.
    int seen = 0;
    // Only the last four tricks are checked, because only there can the exhaustive solver try
    // every line of play.
    for (int k = review->Tricks(); k >= review->Tricks() - 3; --k) {
      ASSERT_EQ(review->Trick(), k);
      for (const ReviewedMove& m : r.moves) {
        int cards = 0;
        // Swap steps put no card on the table. Counting the other steps before this move gives its
        // trick: two cards per trick, so after 6 cards the move is in trick 4.
        for (size_t i = 0; i < m.step; ++i) cards += !log.steps[i].swap;
        if (cards / 2 + 1 != k) continue;
        Game g;
        // For a deuce replacement, the deal is replayed to the step before it, so the solve starts
        // from the position the player chose in.
        ASSERT_TRUE(ReplayDeal(log, m.played.replaceDeuce ? m.step - 1 : m.step, g));
        // The cost is the best score the exhaustive solve can reach, minus what it reaches after
        // the move that was played.
        const int cost = testing::Exhaustive(g) - testing::ExhaustiveAfter(g, m.played);
        EXPECT_TRUE(review->AnalysisText().contains("Cost: " + QString::number(cost) + " points"))
            << k << " " << review->AnalysisText().toStdString();
        ++seen;
      }
      if (k == review->Tricks() - 2) SaveSheet(*review, "coach_review_small_en");
      // The Left key goes back one trick, so the next loop pass expects k-1.
      QTest::keyClick(review, Qt::Key_Left);
    }
    EXPECT_EQ(seen, 4);  // the player plays once in every trick
    // Home goes to the deal as dealt, and the buttons step forward.
    QTest::keyClick(review, Qt::Key_Home);
    EXPECT_EQ(review->Trick(), 0);
    QTest::mouseClick(review->findChild<QAbstractButton*>("BForward"), Qt::LeftButton);
    EXPECT_EQ(review->Trick(), 1);
    checked = true;
    review->accept();
  });
  QTest::keyClick(form.get(), Qt::Key_R);
  EXPECT_TRUE(checked);

  // Nothing is kept before the series is filed; leaving files it, and the
  // deal goes to the journal beside the history, tied to the entry.
  const HistoryPlace place{folder, "Zarnet.clb"};
  // The journal stays empty until the series is filed. Clicking the lower button leaves the table
  // and files it.
  EXPECT_TRUE(ReadCoachJournal(place).deals.empty());
  QTest::mouseClick(form->Table().Button8, Qt::LeftButton);
  ASSERT_FALSE(form->Table().TableShown());
  const CoachJournal j = ReadCoachJournal(place);
  ASSERT_EQ(j.deals.size(), 1u);
  EXPECT_EQ(j.deals[0].log.steps, log.steps);
  EXPECT_EQ(j.deals[0].name, "Tester");
  const std::vector<std::string> entries = HistoryEntryLines(place, 1);
  ASSERT_EQ(entries.size(), 1u);
  // The mark ties the kept deal to the history line that was just written. The hint count is 0
  // because no hint was asked for in this test.
  const SeriesMark* mark = MarkOfEntry(j, 1, 1, entries[0]);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(DealsOfSeries(j, mark->series).size(), 1u);
  EXPECT_EQ(mark->hints, 0);
}

// --- The statistics and history windows -----------------------------------------

std::string Line(const char* time, std::string name, const char* result, const char* rating,
                 char kind) {
  // The name is padded to 51 characters, so every field after it starts at the same column in each
  // line.
  name.resize(51, ' ');
  return std::string(time) + "01.03.2025" + name + "  4" + result + rating + kind + "#########";
}

TEST_F(CoachWindowTest, StatisticsChartTheHistoryAndSayWhenItIsEmptyOrDamaged) {
  const HistoryPlace place{folder, "Zarnet.clb"};
  TFStats empty(folder, "", FormStyle{});
  // With no history at all, the window says so and disables the player chooser.
  EXPECT_TRUE(empty.findChild<QLabel*>("Note")->text().contains("No results yet"));
  EXPECT_FALSE(empty.findChild<QComboBox*>("PlayerBox")->isEnabled());

  std::filesystem::create_directories(place.Folder());
  ReplaceFile(place.FilePath(1),
              FormatHistoryFile({Line("10:00", "Anna", "        40", "      1,50", 'L'),
                                 Line("10:30", "Anna", "       -12", "      1,20", 'L'),
                                 Line("11:00", "Boris", "        30", "      0,40", 'L'),
                                 Line("11:30", "Anna", "        25", "      1,90", 'L'),
                                 Line("12:00", "Anna", "         5", "      2,00", 'L')}));
  ReplaceFile(place.FilePath(2),
              FormatHistoryFile({Line("13:00", "Anna", "        99", "      9,00", 'L')}));
  std::string text = *ReadWholeFile(place.FilePath(2));
  // One changed byte damages file 2. Its single line, 99 points, must then stay out of the chart.
  text[20] = 'x';  // file 2 damaged: left out like the history window leaves it out
  ReplaceFile(place.FilePath(2), text);

  TFStats stats(folder, "Anna", FormStyle{});
  auto* chart = stats.findChild<QChartView*>("ScoreChart");
  ASSERT_NE(chart, nullptr);
  auto* score = qobject_cast<QLineSeries*>(chart->chart()->series().at(0));
  auto* rating = qobject_cast<QLineSeries*>(chart->chart()->series().at(1));
  ASSERT_NE(score, nullptr);
  // The score points are Anna's running total over file 1: 40, then 40-12=28, then 28+25=53, then
  // 53+5=58. Boris's line is skipped.
  const QList<QPointF> want = {{1, 40}, {2, 28}, {3, 53}, {4, 58}};
  EXPECT_EQ(score->points(), want);
  // The rating is plotted as given, not summed: Anna's third point is 1,90.
  EXPECT_DOUBLE_EQ(rating->points().at(2).y(), 1.9);
  // Anna's last two results, 25 and 5, are both above zero, which gives the streak of 2.
  EXPECT_TRUE(stats.findChild<QLabel*>("Streaks")->text().contains("(series): 2"));
  EXPECT_TRUE(stats.findChild<QLabel*>("Note")->text().contains("damaged"));
  EXPECT_FALSE(chart->accessibleName().isEmpty());
  // The chart's spoken description includes the final total, 58.
  EXPECT_TRUE(chart->accessibleDescription().contains("58"));
  // The chooser offers the other player too.
  auto* players = stats.findChild<QComboBox*>("PlayerBox");
  ASSERT_EQ(players->count(), 2);
  // Picking the second player redraws the chart with Boris's one result, so the series is looked
  // up again.
  players->setCurrentIndex(1);
  auto* boris = qobject_cast<QLineSeries*>(
      stats.findChild<QChartView*>("ScoreChart")->chart()->series().at(0));
  EXPECT_EQ(boris->points(), (QList<QPointF>{{1, 30}}));
}

TEST_F(CoachWindowTest, HistoryWindowShowsHintsBesideTheEntryAndReviewsTheSeriesDeals) {
  auto form = Open();
  const HistoryPlace place{folder, "Zarnet.clb"};
  const HistoryStamp stamp{9, 5, "24.12.2024"};
  const HisStr first{"Tester", 1, 12, 1.0, kHistoryLocal};
  const HisStr second{"Tester", 1, -4, 0.9, kHistoryLocal};
  // Two entries go into history file 1, with a series mark of 777 written between them. The kept
  // deal below carries the same number.
  ASSERT_EQ(WriteHistory(place, 1, &first, stamp).status, HistoryWrite::Ok);
  ASSERT_TRUE(MarkSeries(place, 1, 2, 777));
  ASSERT_EQ(WriteHistory(place, 1, &second, stamp).status, HistoryWrite::Ok);
  // The first series' one deal, played by the standard rules.
  NullView view;
  Game g(&view);
  g.opt.OptFlyCards = false;
  g.rng.Seed(5);
  StartDeal(g, false);
  UpperButtonClick(g);
  JournalDeal deal;
  deal.log = BeginDealLog(g);
  // The computer plays both sides until the deal ends. NoteDealProgress after each step records
  // the deal the same way the coach does during play.
  for (int guard = 0; guard < 200 && !g.gs.DealOver; ++guard) {
    if (g.gs.Turn == kTurnTrickDone)
      CollectTrick(g);
    else
      ComputerMove(g, g.gs.Turn);
    NoteDealProgress(deal.log, g.gs);
  }
  deal.name = "Tester";
  deal.series = 777;
  // This hint count is what the history grid shows next to the entry, while the file itself stays
  // unchanged.
  deal.hints = 2;
  ASSERT_TRUE(AppendJournalDeal(place, deal));

  TFHistory h(folder, FormStyle{}, nullptr, &form->Art());
  auto* grid = h.findChild<QTableWidget*>("StringGrid1");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 6)->text(), "Local (Hints used: 2)");
  EXPECT_EQ(grid->item(1, 6)->text(), "Local");  // the file itself is as it was
  auto* deals = h.findChild<QComboBox*>("DealBox");
  auto* review = h.findChild<QAbstractButton*>("BReview");
  // The last series is chosen first: it kept no deal.
  EXPECT_FALSE(deals->isEnabled());
  EXPECT_FALSE(review->isEnabled());
  // Choosing row 0, the entry tied to series 777, fills the deal list with its one kept deal and
  // enables the review.
  grid->setCurrentCell(0, 0);
  ASSERT_EQ(deals->count(), 1);
  EXPECT_TRUE(review->isEnabled());

  bool opened = false;
  // As in the review test, the modal window is checked from a zero-delay timer while the button
  // click below is waiting for it.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<TFReview*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    // A full deal has 20 tricks, and End jumps to the last one.
    EXPECT_EQ(w->Tricks(), 20);
    QTest::keyClick(w, Qt::Key_End);
    EXPECT_EQ(w->Trick(), 20);
    opened = true;
    w->accept();
  });
  QTest::mouseClick(review, Qt::LeftButton);
  EXPECT_TRUE(opened);
}

// Pictures to look at: the last trick, a hint, a review step and the charts,
// in English and Russian, at the small and the large size.
TEST_F(CoachWindowTest, SheetsInTwoLanguagesAtTwoSizes) {
  const HistoryPlace place{folder, "Zarnet.clb"};
  std::filesystem::create_directories(place.Folder());
  std::vector<std::string> lines;
  // Results and ratings are paired by index into eight lines for "Tester", so the charts have
  // several points to draw.
  const char* results[] = {"        40", "       -12", "        25", "         5",
                           "       -30", "        18", "        22", "         7"};
  const char* ratings[] = {"      1,50", "      1,20", "      1,90", "      2,00",
                           "      1,10", "      1,60", "      2,40", "      2,55"};
  for (int i = 0; i < 8; ++i) lines.push_back(Line("10:00", "Tester", results[i], ratings[i], 'L'));
  ReplaceFile(place.FilePath(1), FormatHistoryFile(lines));
  // Kept deals against each level, by the standard rules on both sides.
  NullView view;
  Game g(&view);
  g.opt.OptFlyCards = false;
  g.rng.Seed(41);
  std::vector<JournalDeal> kept;
  // Thirty deals are played with one seeded generator, and deal.level cycles through 0, 1 and 2.
  // This gives each level ten kept deals for the charts.
  for (int d = 0; d < 30; ++d) {
    StartDeal(g, d > 0);
    UpperButtonClick(g);
    JournalDeal deal;
    deal.log = BeginDealLog(g);
    for (int guard = 0; guard < 200 && !g.gs.DealOver; ++guard) {
      if (g.gs.Turn == kTurnTrickDone)
        CollectTrick(g);
      else
        ComputerMove(g, g.gs.Turn);
      NoteDealProgress(deal.log, g.gs);
    }
    deal.name = "Tester";
    deal.level = static_cast<uint8_t>(d % 3);
    kept.push_back(deal);
  }
  ASSERT_TRUE(AppendJournalDeals(place, kept));
  for (int language : {0, 1}) {
    for (int mode : {1, 5}) {
      // The global language is set before Open as well as passed in the settings, and the
      // assertion below checks that both agree.
      SetLanguageIndex(language);
      const QString tag = QString(mode == 1 ? "small_" : "large_") + (language ? "ru" : "en");
      auto form = Open(mode, language);
      ASSERT_EQ(LanguageIndex(), language);
      TCoach& coach = form->Coach();
      coach.expertSettings = SettingsForLevel(OpponentLevel::Strong);
      Start(*form, FixedDeck(11));
      GameState& gs = form->ProgramShown().game.gs;
      // This is the same position as in the hint test, so the sheets show a hint at the player's
      // turn.
      for (int guard = 0; guard < 400 && !(gs.PlayedNext >= 7 && gs.Turn == 2 && gs.DealPhase == 2);
           ++guard)
        Step(*form);
      QTest::keyClick(form.get(), Qt::Key_L);
      SaveSheet(*form, "coach_last_trick_" + tag);
      // Escape closes the last-trick panel before H, so the hint sheet does not show it.
      QTest::keyClick(coach.LastTrick(), Qt::Key_Escape);
      QTest::keyClick(form.get(), Qt::Key_H);
      SaveSheet(*form, "coach_hint_" + tag);
      PlayOut(*form);
      // The review is modal. This timer captures trick 5 once the analysis is ready and then
      // accepts the window, which lets OpenReview return.
      QTimer::singleShot(0, [&] {
        auto* review = qobject_cast<TFReview*>(QApplication::activeModalWidget());
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return review->Ready(); }, 20000));
        review->ShowTrick(5);
        SaveSheet(*review, "coach_review_" + tag);
        review->accept();
      });
      coach.OpenReview();
      FormStyle style;
      // The statistics window is built at the form's scale, so the large sheets match the large
      // table.
      style.scale = form->Scale();
      TFStats stats(folder, "Tester", style);
      stats.show();
      SaveSheet(stats, "coach_charts_" + tag);
    }
  }
}

}  // namespace
}  // namespace zarnet
