// SPDX-License-Identifier: GPL-3.0-or-later
// The mode a series is played in, as one object the flow asks: who deals or
// waits for a deck, who leads, what the peer or the table server is told,
// what the buttons allow after a deal and whether the computer moves.
#pragma once

#include <cstdint>

#include "engine/cards.h"

namespace zarnet {

struct Game;
struct GameState;

// Kinds of series, as the history files store them.
inline constexpr uint8_t kHistoryLocal = 0;
inline constexpr uint8_t kHistoryAccount = 1;
inline constexpr uint8_t kHistoryOnline = 2;
inline constexpr uint8_t kHistoryNet = 3;

// What the other side of a net game or an online table is told of the local
// player's actions.
enum class PeerEvent { Play, Next, Collect, ChangeDeuce, Begin, NextDeal };

// The wire to the other side of a net game or an online table, which the
// network code implements.
class MatchLine {
 public:
  virtual ~MatchLine() = default;
  // The local side acts first on the wire, then on its own table.
  virtual void TellPeer(PeerEvent event, CardCode card) = 0;
  // The host of a net game sends the fresh deck and the two rule options.
  virtual void SendDeckToPeer() {}
  // At an online table, after each deal: the match ends after its second.
  virtual void OnlineDealEnded() {}
  // The player has left the table of a finished match.
  virtual void MatchLeft() {}
};

// What the two game buttons allow once a deal is over.
struct DealOverButtons {
  bool upper = false;
  bool lower = false;
};

class Match {
 public:
  virtual ~Match() = default;

  // The series' kind as its history entry records it (kHistoryLocal, ...).
  virtual uint8_t SeriesKind() const = 0;

  // --- A new deal ---
  // Counts the deal about to be made in the player's books.
  virtual void CountDeal(Game& g, bool continueSeries) = 0;
  // This side shuffles and deals; otherwise the deck comes from elsewhere.
  virtual bool ShufflesDeck() const = 0;
  // The first deal of the series waits for a deck from the peer.
  virtual bool WaitsForFirstDeck() const { return false; }
  // The seats get the computer's and the player's names here; a peer's
  // names came with its greeting.
  virtual bool NamesSeats() const { return true; }
  // The seat (1 or 2) that leads the deal just counted.
  virtual uint8_t FirstLeader(const Game& g) const = 0;
  // A deal was shuffled and laid out here: the other side gets it.
  virtual void DeckLaid(Game& g) { (void)g; }
  // The upper game button may start the deal just laid out.
  virtual bool MayBegin(const GameState& gs) const = 0;

  // --- Play ---
  // The computer plays seat 1, and the player collects every trick.
  virtual bool ComputerMoves() const { return false; }
  // The peer or the table server hears of a local action.
  virtual void Tell(Game& g, PeerEvent event, CardCode card) { (void)g, (void)event, (void)card; }
  // The upper button after a finished deal: the next deal, here or asked for.
  virtual void NextDeal(Game& g);

  // --- After a deal, and the series ---
  virtual DealOverButtons ButtonsAfterDeal(const Game& g) const = 0;
  // The deal's result has been booked.
  virtual void DealBooked(Game& g) { (void)g; }
  // The series' rating is the local formula's; a tournament keeps its own.
  virtual bool RatesLocally() const { return true; }
  // This side listened for the peer's connection.
  virtual bool Hosts() const { return false; }
  // A person plays the other seat: the table offers the message line.
  virtual bool PersonOpposite() const { return false; }
  // The series has been closed and booked.
  virtual void SeriesClosed(Game& g) { (void)g; }
};

// Against the computer: a player of the list, a new player, or the web
// account, whose rated deals come in pairs.
class LocalMatch : public Match {
 public:
  explicit LocalMatch(bool account) : account_(account) {}
  static LocalMatch& Plain();
  // The match of a series for a menu line (PlayerSlot).
  static LocalMatch& ForSlot(uint8_t slot);

  uint8_t SeriesKind() const override { return account_ ? kHistoryAccount : kHistoryLocal; }
  void CountDeal(Game& g, bool continueSeries) override;
  bool ShufflesDeck() const override { return true; }
  uint8_t FirstLeader(const Game& g) const override;
  bool MayBegin(const GameState&) const override { return true; }
  bool ComputerMoves() const override { return true; }
  DealOverButtons ButtonsAfterDeal(const Game& g) const override;

 private:
  bool account_;
};

// A net game: both sides run the engine on the same deck, which the host
// shuffles; the local player is seat 2 on both.
class PeerMatch : public Match {
 public:
  explicit PeerMatch(MatchLine& line) : line_(line) {}
  uint8_t SeriesKind() const override { return kHistoryNet; }
  bool NamesSeats() const override { return false; }
  bool PersonOpposite() const override { return true; }
  void Tell(Game& g, PeerEvent event, CardCode card) override;

 protected:
  MatchLine& line_;
};

// The side that listens: it shuffles every deal and starts it; deals come
// in pairs, each side leading one.
class PeerHostMatch : public PeerMatch {
 public:
  using PeerMatch::PeerMatch;
  void CountDeal(Game& g, bool continueSeries) override;
  bool ShufflesDeck() const override { return true; }
  uint8_t FirstLeader(const Game& g) const override;
  void DeckLaid(Game& g) override;
  bool MayBegin(const GameState&) const override { return true; }
  DealOverButtons ButtonsAfterDeal(const Game& g) const override;
  bool Hosts() const override { return true; }
};

// The side that connects: it takes the host's decks and waits for the
// host's start; its seat numbers are the host's mirrored.
class PeerGuestMatch : public PeerMatch {
 public:
  using PeerMatch::PeerMatch;
  void CountDeal(Game& g, bool continueSeries) override;
  bool ShufflesDeck() const override { return false; }
  bool WaitsForFirstDeck() const override { return true; }
  uint8_t FirstLeader(const Game& g) const override;
  bool MayBegin(const GameState&) const override { return false; }
  // Only the host starts a deal.
  void Tell(Game& g, PeerEvent event, CardCode card) override;
  DealOverButtons ButtonsAfterDeal(const Game& g) const override;
};

// A match of two deals at an online table: the table server deals and
// relays the moves, and keeps the tournament's score.
class TableMatch : public Match {
 public:
  explicit TableMatch(MatchLine& line) : line_(line) {}
  uint8_t SeriesKind() const override { return kHistoryOnline; }
  void CountDeal(Game& g, bool continueSeries) override;
  bool ShufflesDeck() const override { return false; }
  uint8_t FirstLeader(const Game& g) const override;
  bool MayBegin(const GameState& gs) const override;
  void Tell(Game& g, PeerEvent event, CardCode card) override;
  // The player in table place 1 asks the server for the next deal.
  void NextDeal(Game& g) override;
  DealOverButtons ButtonsAfterDeal(const Game& g) const override;
  void DealBooked(Game& g) override;
  bool RatesLocally() const override { return false; }
  bool PersonOpposite() const override { return true; }
  // The series returns to a game against the computer.
  void SeriesClosed(Game& g) override;

 private:
  MatchLine& line_;
};

}  // namespace zarnet
