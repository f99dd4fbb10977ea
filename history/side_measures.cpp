/*
 * Derives one side's measures from a played round's judged chords and entry events. measureSide
 * walks the entries once, splitting them into entries the side took and entries that ended for it
 * some other way. The helpers then turn the collected times into playing time, rates, the median,
 * per-step speeds and the slowest list.
 */
#include "history/side_measures.h"

#include <algorithm>
#include <iterator>

#include "device/side.h"
#include "materials/material_line_check.h"
#include "support/utf8_text.h"

namespace qiru {
namespace {

constexpr double kMsPerMinute = 60'000.0;
constexpr double kPercent = 100.0;

bool endedFor(const EntryEnded& entry, std::int32_t side) { return entry.shared || entry.side == side; }

bool takenBy(const EntryEnded& entry, std::int32_t side) { return entry.end == EntryEnd::Taken && entry.side == side; }

std::int64_t playingMsOf(const PlayedRound& round, std::int32_t side) {
  const std::int64_t start = round.start.startedAtMs;
  std::int64_t end = round.result.endedAtMs;
  const MatchSettings& settings = round.start.settings;
  // In the timed race the time is capped at the limit: a round that ran 65,000 ms with a 60,000 ms
  // limit counts 60,000 ms. This branch is not clamped at zero.
  if (settings.mode == MatchMode::TimedRace) return std::min<std::int64_t>(end - start, settings.timeLimitMs);
  if (settings.mode == MatchMode::RaceToFinish) {
    for (const EntryEnded& entry : round.entries) {
      // The side's entry whose position equals round.start.entries ends its playing time early,
      // when that comes before the round's end.
      if (entry.side == side && entry.position == round.start.entries) end = std::min(end, entry.endedAtMs);
    }
  }
  return std::max<std::int64_t>(end - start, 0);
}

// Zero playing time gives a rate of zero instead of dividing by zero.
double perMinute(double count, std::int64_t ms) { return ms > 0 ? count * kMsPerMinute / static_cast<double>(ms) : 0; }

std::int64_t median(std::vector<std::int64_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  // For an even count this is the integer mean of the middle two: 400 and 700 give 550.
  return (values[middle - 1] + values[middle]) / 2;
}

std::vector<double> speedSteps(const std::vector<EntryTime>& answered, const std::vector<std::int64_t>& endedAt,
                               std::int64_t playingMs) {
  // The count rounds up, so a partial last step still gets a slot: 25,000 ms gives three steps,
  // and the last one is 5,000 ms long.
  const std::size_t steps = static_cast<std::size_t>((playingMs + kSpeedStepMs - 1) / kSpeedStepMs);
  std::vector<double> characters(steps, 0);
  for (std::size_t i = 0; i < answered.size(); ++i) {
    const auto step = static_cast<std::size_t>(endedAt[i] / kSpeedStepMs);
    // An answer whose step index is at or past the step count is left out.
    if (step < steps) characters[step] += characterCount(answered[i].text);
  }
  for (std::size_t step = 0; step < steps; ++step) {
    const std::int64_t stepMs = std::min<std::int64_t>(kSpeedStepMs, playingMs - static_cast<std::int64_t>(step) * kSpeedStepMs);
    characters[step] = perMinute(characters[step], stepMs);
  }
  return characters;
}

}  // namespace

std::string_view sideResultName(SideResult result) {
  switch (result) {
    case SideResult::Win:
      return "win";
    case SideResult::Loss:
      return "loss";
    case SideResult::Draw:
      break;
  }
  return "draw";
}

std::int32_t characterCount(std::string_view utf8) { return utf8CharacterCount(utf8); }

SideMeasures measureSide(const PlayedRound& round, std::int32_t side) {
  SideMeasures m;
  m.side = side;
  m.machine = round.start.machineNumbers[sideSlot(side)];
  m.score = round.result.scores[sideSlot(side)];
  // A winner of 0 means a draw; otherwise the side won only when the winner equals its own number.
  m.result = round.result.winner == 0 ? SideResult::Draw : (round.result.winner == side ? SideResult::Win : SideResult::Loss);
  for (const ChordJudged& chord : round.chords) m.chords += chord.side == side ? 1 : 0;
  std::vector<EntryTime> answered;
  std::vector<std::int64_t> endedAt;  // from the round's start
  for (const EntryEnded& entry : round.entries) {
    if (takenBy(entry, side)) {
      ++m.entries;
      m.characters += characterCount(entry.text);
      m.answerChords += entry.answerChords;
      answered.push_back({entry.position, entry.text, entry.code, entry.endedAtMs - entry.shownAtMs});
      endedAt.push_back(entry.endedAtMs - round.start.startedAtMs);
    } else if (endedFor(entry, side)) {
      const bool timedOut = entry.end == EntryEnd::TimedOut;
      m.timedOut += timedOut ? 1 : 0;
      if (entryCanBePractised(entry.text, entry.code)) m.missed.push_back({entry.position, entry.text, entry.code, timedOut});
    }
  }
  // For example, 50 judged chords with 42 of them in accepted answers gives 8 wrong chords and,
  // below, 84 percent accuracy.
  m.wrongChords = m.chords - m.answerChords;
  m.playingMs = playingMsOf(round, side);
  m.charsPerMinute = perMinute(m.characters, m.playingMs);
  m.chordsPerMinute = perMinute(m.chords, m.playingMs);
  m.accuracyPercent = m.chords > 0 ? kPercent * m.answerChords / m.chords : 0;
  std::vector<std::int64_t> times;
  for (const EntryTime& entry : answered) times.push_back(entry.answerMs);
  m.medianAnswerMs = median(times);
  m.speedSteps = speedSteps(answered, endedAt, m.playingMs);
  std::copy_if(answered.begin(), answered.end(), std::back_inserter(m.slowest),
               [](const EntryTime& entry) { return entryCanBePractised(entry.text, entry.code); });
  // The stable sort keeps equal answer times in round order before the list is cut to the slowest
  // few.
  std::stable_sort(m.slowest.begin(), m.slowest.end(),
                   [](const EntryTime& a, const EntryTime& b) { return a.answerMs > b.answerMs; });
  if (m.slowest.size() > kSlowestEntriesShown) m.slowest.resize(kSlowestEntriesShown);
  return m;
}

}  // namespace qiru
