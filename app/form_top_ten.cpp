// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_top_ten.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

#include "records/player_list.h"
#include "records/series_files.h"
#include "table/kuv_button.h"

namespace zarnet {

namespace {

// Lines 6..15 as they stand; a short or missing list gives blank places
// rather than a refusal, since the window only shows them.
std::vector<std::string> TopTenLines(const std::string& path) {
  // The result always has exactly ten entries, so the constructor can index places 1..10 without
  // checking the file's length.
  std::vector<std::string> lines;
  QFile f(QString::fromStdString(path));
  if (f.open(QIODevice::ReadOnly)) {
    for (int n = 1; n <= 15 && !f.atEnd(); ++n) {
      // Each line is capped at 4096 bytes. The trailing CR and LF are stripped so that either line
      // ending yields the same field columns.
      std::string line = f.readLine(4096).toStdString();
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (n >= 6) lines.push_back(line);
    }
  }
  // Pads a short result with empty strings, which the constructor turns into blank name and score
  // cells.
  lines.resize(10);
  return lines;
}

QString Trimmed(std::string s) {
  // Pads to at least kTopTenLineLength with spaces before decoding. trimmed() then drops that
  // padding, so an empty field becomes an empty label.
  s.resize(std::max(s.size(), kTopTenLineLength), ' ');
  return FromFile(s).trimmed();
}

}  // namespace

TFormTopTen::TFormTopTen(const std::string& programDir, bool netList, const FormStyle& style,
                         QWidget* parent)
    : TRecordDialog(parent) {
  setObjectName("FormTopTen");
  setWindowTitle(WordText(WordId::TopTen));
  const std::vector<std::string> lines = TopTenLines(ProgramFiles{programDir}.ListPath(netList));

  auto* title = MakeLabel(
      "Label0", WordText(netList ? WordId::WindowsNetGames : WordId::WindowsLocalGamesWithPc),
      style.Font(18, true), this);
  title->setAlignment(Qt::AlignCenter);

  const QFont head = style.Font(15, true);
  const QFont font = style.Font(16, true);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(style.Len(14));
  grid->setVerticalSpacing(style.Len(3));
  grid->addWidget(MakeLabel("TitlePlace", WordText(WordId::Place), head, this), 0, 0);
  grid->addWidget(MakeLabel("TitleName", WordText(WordId::Player), head, this), 0, 1);
  auto* scoreTitle = MakeLabel("TitleScore", WordText(WordId::Score), head, this);
  scoreTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(scoreTitle, 0, 2);
  for (int k = 1; k <= 10; ++k) {
    const std::string& line = lines[k - 1];
    // The name is columns 0..19 and the score is the six columns from 20. For a line of 26
    // characters, the name is characters 0-19 and the score is 20-25. A line of 20 characters or
    // fewer has no score.
    const QString name = Trimmed(line.substr(0, std::min<size_t>(line.size(), 20)));
    const QString score = Trimmed(line.size() > 20 ? line.substr(20, 6) : std::string());
    QPalette pal;
    // Places 1 to 3 take PrizeColour and places 4 to 10 take PlaceColour. The palette is set on
    // all three cells of the row.
    pal.setColor(QPalette::WindowText, k <= 3 ? PrizeColour() : PlaceColour());
    // The object names follow the place number (Place1, Name1, Score1, and so on) and are set for
    // each of the ten rows.
    QLabel* cells[] = {MakeLabel(QString("Place%1").arg(k), QString("%1.").arg(k), font, this),
                       MakeLabel(QString("Name%1").arg(k), name, font, this),
                       MakeLabel(QString("Score%1").arg(k), score, font, this)};
    cells[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width keeps the name column from shrinking to its longest entry.
    cells[1]->setMinimumWidth(style.Len(200));
    cells[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < 3; ++c) {
      cells[c]->setPalette(pal);
      grid->addWidget(cells[c], k, c);
    }
  }

  QVBoxLayout* all = MakeFrame(style);
  all->addWidget(title);
  all->addLayout(grid);
  AddOkButton(all, style);
}

}  // namespace zarnet
