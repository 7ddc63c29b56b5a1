// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop as the window suites see it: it writes down every message,
// notice and question and answers from a script, so no box waits for a click.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "table/desktop.h"

namespace zarnet::testing {

class ScriptedDesktop : public Desktop {
 public:
  ScriptedDesktop() { UseDesktop(this); }
  ~ScriptedDesktop() override { UseDesktop(nullptr); }
  ScriptedDesktop(const ScriptedDesktop&) = delete;
  ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

  // The answer to the next question; `answer` once the script has run out.
  void SetNextAnswer(bool yes) { answers_.push_back(yes); }
  bool answer = true;
  // The next line asked for; an empty script cancels.
  void SetNextLine(const QString& line) { lines_.push_back(line); }
  // The file the chooser gives; empty: cancelled.
  QString file;

  // Every message and notice line in order.
  std::vector<QString> told;
  // The messages of one tone over one window.
  std::vector<QString> Told(Tone tone, const QWidget* parent) const {
    std::vector<QString> out;
    for (const Message& m : messages_)
      if (m.tone == tone && m.parent == parent) out.push_back(m.text);
    return out;
  }
  std::vector<QStringList> notices;
  std::vector<QString> questions;
  QString copied, opened;

  void Tell(QWidget* parent, const QString&, const QString& text, Tone tone) override {
    told.push_back(text);
    messages_.push_back({parent, tone, text});
  }
  void Notice(QWidget*, const QStringList& lines) override {
    notices.push_back(lines);
    for (const QString& l : lines) told.push_back(l);
  }
  bool AskYesNo(QWidget*, const QString&, const QString& text) override {
    questions.push_back(text);
    if (answers_.empty()) return answer;
    const bool a = answers_.front();
    answers_.pop_front();
    return a;
  }
  QString AskLine(QWidget*, const QString&, const QString&, const QString&, bool* ok) override {
    const bool given = !lines_.empty();
    if (ok) *ok = given;
    if (!given) return {};
    QString line = lines_.front();
    lines_.pop_front();
    return line;
  }
  QString ChooseFile(QWidget*, const QString&, const QString&) override { return file; }
  void OpenLink(const QString& address) override { opened = address; }
  void CopyText(const QString& text) override { copied = text; }
  bool LinesLeft() const { return !lines_.empty(); }

 private:
  struct Message {
    const QWidget* parent;
    Tone tone;
    QString text;
  };
  std::vector<Message> messages_;
  std::deque<bool> answers_;
  std::deque<QString> lines_;
};

}  // namespace zarnet::testing
