/*
 * Builds a PlayedRound for tests one chained call at a time, and the finished value is read from
 * the public round field. The constructor fills the start settings and the result's mode. chord(),
 * taken() and timedOut() append chord and entry events, and ended() fills the scores, winner and
 * end time. Every time argument is an offset added to kStartMs, so events and the round's start
 * share one clock. Chords are numbered per side in the order chord() is called for that side.
 */
#pragma once
// Rounds made by hand, event by event, for the measures and the history.

#include <cstdint>
#include <string>

#include "history/played_round.h"
#include "steno/chord_codec.h"

namespace qiru::testing {

class RoundBuilder {
 public:
  RoundBuilder(MatchMode mode, std::int32_t entries, std::int32_t timeLimitMs = 0) {
    round.start.settings.mode = mode;
    round.start.settings.timeLimitMs = timeLimitMs;
    round.start.entries = entries;
    round.start.machineNumbers = {10001, 10002};
    round.start.materialPath = "/bank/词语.txt";
    round.start.startedAtMs = kStartMs;
    round.result.mode = mode;
  }

  RoundBuilder& chord(std::int32_t side, std::int64_t atMs, ChordOutcome outcome = ChordOutcome::Open) {
    // side must be 1 or 2 because it indexes chordCounts_ as side - 1. Each side's chords count up
    // from 1, so a side's third chord() call gets number 3 whatever the other side struck in
    // between.
    const std::int32_t number = ++chordCounts_[side - 1];
    round.chords.push_back({side, number, "A:", "a", 1, outcome, kStartMs + atMs});
    return *this;
  }
  RoundBuilder& taken(std::int32_t side, std::int32_t position, std::string text, std::int32_t chords,
                      std::int64_t shownMs, std::int64_t endedMs) {
    return entry(side, EntryEnd::Taken, position, std::move(text), chords, shownMs, endedMs);
  }
  RoundBuilder& timedOut(std::int32_t side, std::int32_t position, std::string text, std::int64_t shownMs,
                         std::int64_t endedMs) {
    return entry(side, EntryEnd::TimedOut, position, std::move(text), 0, shownMs, endedMs);
  }
  RoundBuilder& ended(std::int64_t atMs, std::int32_t red, std::int32_t blue, bool stopped = false) {
    round.result.scores = {red, blue};
    // A tie gives 0, a higher first score gives 1, and anything else gives 2; for example ended(t,
    // 2, 0) makes winner 1 and ended(t, 0, 2) makes it 2.
    round.result.winner = red == blue ? 0 : (red > blue ? 1 : 2);
    round.result.endedAtMs = kStartMs + atMs;
    round.result.stopped = stopped;
    return *this;
  }

  static constexpr std::int64_t kStartMs = 1'700'000'000'000;
  PlayedRound round;

  // The code that answers the entry at `position`: a chord a machine can
  // strike ("R:I" for 1, "H:I" for 2, ...), as a material's codes are.
  static std::string codeOf(std::int32_t position) {
    // Positions count from 1. Past kKeyNames.size() the modulo wraps around, so two entries far
    // apart get the same code.
    return std::string(1, kKeyNames[static_cast<std::size_t>(position - 1) % kKeyNames.size()]) + ":I";
  }

 private:
  RoundBuilder& entry(std::int32_t side, EntryEnd end, std::int32_t position, std::string text,
                      std::int32_t chords, std::int64_t shownMs, std::int64_t endedMs) {
    EntryEnded e;
    e.side = side;
    // shared comes from the mode set in the constructor, not from the call. Changing settings.mode
    // after construction changes it for entries added later.
    e.shared = !sidesAdvanceAlone(round.start.settings.mode);
    e.end = end;
    e.position = position;
    e.code = codeOf(position);
    e.text = std::move(text);
    e.answerChords = chords;
    e.shownAtMs = kStartMs + shownMs;
    e.endedAtMs = kStartMs + endedMs;
    round.entries.push_back(std::move(e));
    return *this;
  }

  // These are the chord counters for side 1 and side 2, and they are advanced only by chord().
  std::int32_t chordCounts_[2] = {0, 0};
};

}  // namespace qiru::testing
