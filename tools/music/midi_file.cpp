/*
 * Turns a song's notes, channel setup, tempo and meter into the bytes of a one-track MIDI file and
 * writes them to disk. EncodeMidiFile gathers everything as events at absolute ticks, trimming
 * notes that overlap on one key, then sorts by tick and rank into playing order. Only after that
 * sort can the gaps be written, since each is the distance from the event before. The track is
 * built apart from the header because its byte length has to precede it.
 */
#include "midi_file.h"

#include <algorithm>
#include <fstream>
#include <tuple>

namespace music_tools {
namespace {

struct Event {
  int64_t tick;
  int order;  // at one tick: setup, then note-offs, then note-ons, then the closing controller
  std::string bytes;
};

// Writes seven bits a byte, highest group first, with the top bit set on all but the last byte.
// The loop peels groups from the low end, so they are buffered and copied out backwards: 480
// yields 0x60, then 0x83, and is written 83 60.
void PutVarLen(std::string& out, uint64_t value) {
  char buffer[10];
  int n = 0;
  buffer[n++] = static_cast<char>(value & 0x7f);
  while ((value >>= 7) != 0) buffer[n++] = static_cast<char>(0x80 | (value & 0x7f));
  while (n > 0) out.push_back(buffer[--n]);
}

void PutBig(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string Message(int status, int a, int b) {
  return {static_cast<char>(status), static_cast<char>(a & 0x7f), static_cast<char>(b & 0x7f)};
}

}  // namespace

std::string EncodeMidiFile(const MidiSong& song) {
  std::vector<Event> events;
  std::string tempo = "\xff\x51\x03";
  PutBig(tempo, static_cast<uint32_t>(song.microsPerBeat), 3);
  events.push_back({0, 0, tempo});
  std::string meter = "\xff\x58\x04";
  meter += static_cast<char>(song.beatsPerBar);
  meter += std::string("\x02\x18\x08", 3);
  events.push_back({0, 0, meter});
  for (const MidiChannelSetup& c : song.channels) {
    const int ch = c.channel & 0x0f;
    if (ch != 9)
      events.push_back(
          {0, 0, std::string{static_cast<char>(0xc0 | ch), static_cast<char>(c.program & 0x7f)}});
    events.push_back({0, 0, Message(0xb0 | ch, 7, c.volume)});
    events.push_back({0, 0, Message(0xb0 | ch, 10, c.pan)});
    events.push_back({0, 0, Message(0xb0 | ch, 91, c.reverb)});
    events.push_back({0, 0, Message(0xb0 | ch, 93, c.chorus)});
  }
  // A key struck again while it still sounds would have the earlier note's release cut the new
  // one short: the earlier note ends where the next begins.
  std::vector<MidiNote> notes = song.notes;
  for (MidiNote& n : notes)
    n.start = std::max<int64_t>(0, n.start), n.length = std::max<int64_t>(1, n.length);
  std::stable_sort(notes.begin(), notes.end(), [](const MidiNote& a, const MidiNote& b) {
    return std::tie(a.channel, a.key, a.start) < std::tie(b.channel, b.key, b.start);
  });
  for (size_t i = 0; i + 1 < notes.size(); ++i) {
    MidiNote& n = notes[i];
    const MidiNote& next = notes[i + 1];
    if (next.channel == n.channel && next.key == n.key && n.start + n.length > next.start) {
      // A note at 0 lasting 480, with its key struck again at 240, is cut to 240. Its release then
      // shares tick 240 with the new strike and sorts ahead of it.
      n.length = std::max<int64_t>(1, next.start - n.start);
    }
  }
  int64_t last = 0;
  for (const MidiNote& n : notes) {
    const int ch = n.channel & 0x0f;
    // A note-on with velocity 0 means note-off in MIDI, so the lower bound is 1.
    const int velocity = std::clamp(n.velocity, 1, 127);
    const int64_t start = n.start;
    const int64_t end = start + n.length;
    events.push_back({start, 2, Message(0x90 | ch, n.key, velocity)});
    events.push_back({end, 1, Message(0x80 | ch, n.key, 0)});
    last = std::max(last, end);
  }
  // Controller 110 is undefined in General MIDI: a renderer keeps time until it and does nothing.
  events.push_back({std::max(last, song.endTick), 3, Message(0xb0, 110, 0)});
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
  });

  std::string track;
  int64_t now = 0;
  for (const Event& e : events) {
    PutVarLen(track, static_cast<uint64_t>(e.tick - now));
    now = e.tick;
    track += e.bytes;
  }
  PutVarLen(track, 0);
  // The length is given because the literal holds a zero byte, where a plain C string would stop.
  track += std::string("\xff\x2f\x00", 3);

  std::string file = "MThd";
  PutBig(file, 6, 4);
  PutBig(file, 0, 2);  // format 0
  PutBig(file, 1, 2);  // one track
  PutBig(file, static_cast<uint32_t>(song.ticksPerBeat), 2);
  file += "MTrk";
  PutBig(file, static_cast<uint32_t>(track.size()), 4);
  file += track;
  return file;
}

bool WriteMidiFile(const std::string& path, const MidiSong& song) {
  const std::string bytes = EncodeMidiFile(song);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace music_tools
