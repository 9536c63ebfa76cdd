// The real katalox on a terminal, each figure beside its anchor in the same run: the wake-ups
// and CPU of a screen waiting for input beside less on a file; the time from a key to its
// screen through tmux beside the same step in less; the bytes of a scrolling Down beside the
// fewest that can show it.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_file.h"
#include "catalog/catalog_ops.h"
#include "catalog/text_padding.h"
#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/program.h"
#include "pty_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;
using bench::PtyProgram;

constexpr int kIdleSeconds = 10;
constexpr int kEntries = 10000;
constexpr int kDiskFiles = 40;  // on drive A:, for the scan list
const std::string kKatalox = std::string(KX_BINARY_DIR) + "/katalox";
const std::string kReplayProbe = std::string(KX_BINARY_DIR) + "/bench/key_replay_probe";

// A directory with a full catalogue, settings of an earlier run (no configure screen), drive
// A: holding kDiskFiles files and a text file for less.
fs::path MakeSessionDir(bool mouse) {
  char pattern[] = "/tmp/kx_terminal_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const fs::path dir = pattern;
  Program p;
  SetStartUpSettings(p.settings, p.catalog);
  std::mt19937 random(1992);
  const char* names[] = {"README  .TXT", "SETUP   .EXE", "INSTALL .BAT", "GAME    .EXE"};
  for (int i = 0; i < kEntries; ++i) {
    CatalogEntry e;
    e.DiskNumber = static_cast<std::int16_t>(1 + i / 25);
    e.Listing = std::string(names[random() % 4]) + " " +
                PadLeft(std::to_string(random() % 900000), 7) + "  01/05/92   1:07p";
    e.Comment = "comment number " + std::to_string(i);
    e.VolumeLabel = "DISK" + std::to_string(e.DiskNumber);
    AppendEntry(p.catalog, e);
  }
  const std::vector<std::uint8_t> bytes = CatalogToBytes(p.catalog);
  std::ofstream(dir / kCatalogFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
  fs::create_directories(dir / "disk");
  for (int i = 0; i < kDiskFiles; ++i)
    std::ofstream(dir / "disk" / ("FILE" + std::to_string(10 + i) + ".TXT")) << std::string(i, 'x');
  std::ofstream(dir / "devices.cfg") << "A: = " << (dir / "disk").string() << "\n"
                                     << (mouse ? "" : "MOUSE = off\n");
  std::ofstream text(dir / "text.txt");
  for (int i = 0; i < 5000; ++i) text << "line " << i << " of a text file for less to show\n";
  return dir;
}

enum class Screen { MainMenu, Browse, Scan, Less, Replay };

// The keys from the title screen to the screen, and the text it shows when it is there.
struct Way {
  std::vector<std::string> keys;
  const char* shows;
};
Way WayTo(Screen screen) {
  switch (screen) {
    case Screen::MainMenu:
      return {{" "}, "FILES = 10000"};
    case Screen::Browse:
      return {{" ", "e"}, "TAGGED FILES"};
    case Screen::Scan:
      return {{" ", "a", "d", "\r"}, "  .TXT"};
    case Screen::Less:
      return {{}, "line 0 of"};
    case Screen::Replay:
      return {{}, ""};
  }
  return {};
}

std::string StartOn(PtyProgram& p, Screen screen, const fs::path& dir) {
  if (dir.empty()) return "no temporary directory";
  const bool less = screen == Screen::Less;
  const std::string error =
      less ? bench::Start(p, "/usr/bin/less", {(dir / "text.txt").string()}, dir, "line 0 of")
           : bench::Start(p, kKatalox, {"/m"}, dir, "PRESS ANY KEY");
  if (!error.empty()) return error;
  const Way way = WayTo(screen);
  for (const std::string& key : way.keys) {
    bench::Send(p, key);
    bench::Drain(p, 300, 3000);
  }
  if (!less && p.output.find(way.shows) == std::string::npos) return "the screen did not open";
  return {};
}

// The run count of the process's threads in /proc/PID/schedstat: each time it was woken.
long long RunCount(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long cpu = 0, wait = 0, runs = -1;
  in >> cpu >> wait >> runs;
  return runs;
}

// A screen waiting for input, nothing happening, for kIdleSeconds.  Counters: wake-ups a
// second and percent of one core; less on a text file is the anchor (screen:3).
void BM_IdleKatalox(benchmark::State& state) {
  const auto screen = static_cast<Screen>(state.range(0));
  const bool mouse = state.range(1) != 0;
  PtyProgram p;
  const fs::path dir = MakeSessionDir(mouse);
  if (const std::string error = StartOn(p, screen, dir); !error.empty()) {
    bench::Stop(p, "");
    state.SkipWithError(error.c_str());
    return;
  }
  double wakeups = 0, cpu_percent = 0;
  for (auto _ : state) {
    const long long runs0 = RunCount(p.pid);
    const std::int64_t cpu0 = bench::CpuNs(p.pid), wall0 = bench::NowNs();
    bench::Drain(p, kIdleSeconds * 1000, kIdleSeconds * 1000);
    const long long runs1 = RunCount(p.pid);
    const std::int64_t cpu1 = bench::CpuNs(p.pid);
    const double wall = static_cast<double>(bench::NowNs() - wall0);
    wakeups = static_cast<double>(runs1 - runs0) / (wall / 1e9);
    cpu_percent = 100.0 * static_cast<double>(cpu1 - cpu0) / wall;
  }
  bench::Stop(p, screen == Screen::Less ? "q" : "");
  state.counters["wakeups_per_s"] = wakeups;
  state.counters["cpu_percent"] = cpu_percent;
}
BENCHMARK(BM_IdleKatalox)
    ->ArgNames({"screen", "mouse"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A private tmux server whose client runs on a pty of ours, as the user's terminal runs it:
// a key written there goes through tmux to the program, and the program's answer back through
// tmux's redraw of the client's screen.
struct TmuxClient {
  PtyProgram pty;
  std::string server;
  ~TmuxClient() {
    std::system(("tmux -L " + server + " kill-server >/dev/null 2>&1").c_str());
    bench::Stop(pty, "");
  }
};

// The screen in tmux; the replay plays what dir/replay holds (RecordReplay) of the screen
// replayed.
std::string StartInTmux(TmuxClient& t, Screen screen, const fs::path& dir,
                        Screen replayed = Screen::MainMenu) {
  if (dir.empty()) return "no temporary directory";
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) return "tmux is not installed";
  t.server =
      "kx-bench-" + std::to_string(getpid()) + "-" + std::to_string(static_cast<int>(screen));
  const bool less = screen == Screen::Less, replay = screen == Screen::Replay;
  const std::string inner = less ? "exec less " + (dir / "text.txt").string()
                            : replay
                                ? "exec " + kReplayProbe + " " + (dir / "replay").string()
                                : "exec env TERM=xterm-256color LANG=C.UTF-8 " + kKatalox + " /m";
  const std::string error = bench::Start(
      t.pty, "/usr/bin/tmux",
      // Without the status line the pane has all 25 rows of the terminal.
      {"-L", t.server, "-f", "/dev/null", "set", "-g", "status", "off", ";", "new-session", inner},
      dir,
      less     ? "line"
      : replay ? WayTo(replayed).shows
               : "PRESS");
  if (!error.empty()) return error;
  for (const std::string& key : WayTo(screen).keys) {
    bench::Send(t.pty, key);
    bench::Drain(t.pty, 300, 3000);
  }
  return {};
}

// Reads what comes until quiet_ms pass without more; the time of the last byte, 0 for none.
std::int64_t LastByteNs(PtyProgram& p, int quiet_ms) {
  std::int64_t last = 0;
  while (true) {
    pollfd fd{p.master, POLLIN, 0};
    if (poll(&fd, 1, quiet_ms) <= 0) return last;
    char buffer[4096];
    if (read(p.master, buffer, sizeof buffer) <= 0) return last;
    last = bench::NowNs();
  }
}

// The time from a key to the last byte of its screen, through tmux; 0 when nothing came.
// back, when not empty, undoes the step and is read away.
double KeyToLastByteMs(TmuxClient& t, const std::string& key, const std::string& back) {
  constexpr int kQuietMs = 40;
  const std::int64_t start = bench::NowNs();
  bench::Send(t.pty, key);
  const std::int64_t last = LastByteNs(t.pty, kQuietMs);
  if (!back.empty()) {
    bench::Send(t.pty, back);
    LastByteNs(t.pty, kQuietMs);
  }
  return last == 0 ? 0 : static_cast<double>(last - start) / 1e6;
}

// What katalox writes on its way to the screen, and for the key and the step back, into
// dir/replay for the replay probe: katalox run on a pty of its own, in a session directory
// like dir's.  Empty on success, else the reason.
std::string RecordReplay(Screen screen, const fs::path& dir, const std::string& key,
                         const std::string& back, int steps_down) {
  PtyProgram p;
  const std::string error = StartOn(p, screen, MakeSessionDir(true));
  if (!error.empty()) {
    bench::Stop(p, "");
    return error;
  }
  for (int i = 0; i < steps_down; ++i) bench::Send(p, "\x1b[B");
  bench::Drain(p, 200, 3000);
  const fs::path replay = dir / "replay";
  fs::create_directories(replay);
  std::ofstream(replay / "start", std::ios::binary) << p.first_output << p.output;
  const auto record = [&](const std::string& keys) {
    if (keys.empty()) return;
    p.output.clear();
    bench::Send(p, keys);
    bench::Drain(p, 200, 3000);
    char name[16];
    std::snprintf(name, sizeof name, "key-%02X", static_cast<unsigned char>(keys.back()));
    std::ofstream(replay / name, std::ios::binary) << p.output;
  };
  record(key);
  record(back);
  bench::Stop(p, "");
  return {};
}

// From a key to the last byte of its screen, through tmux, katalox and less taking turns, so
// that both meet the same load on a shared machine.  Arg 0: the help key at the main menu
// beside less's help key; 1: a Down that scrolls the browse list beside a Down in less.  The
// help boxes are closed with Space and q, not Escape, which tmux would hold for its escape
// time.  A third turn is the floor: a program that does nothing but write katalox's own
// bytes for the key, which is what tmux alone takes for them.  Counters: the medians,
// katalox's over less's, and the floor's over less's.
void BM_KeyThroughTmux(benchmark::State& state) {
  const bool help = state.range(0) == 0;
  const std::string key = help ? "h" : "\x1b[B";
  TmuxClient k, l, r;
  const fs::path dir = MakeSessionDir(true);
  const Screen screen = help ? Screen::MainMenu : Screen::Browse;
  std::string error = RecordReplay(screen, dir, key, help ? " " : "", help ? 0 : 9);
  if (error.empty()) error = StartInTmux(k, screen, dir);
  if (error.empty()) error = StartInTmux(l, Screen::Less, dir);
  if (error.empty()) error = StartInTmux(r, Screen::Replay, dir, screen);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!help) {  // to the last row of the page, where each Down scrolls
    for (int i = 0; i < 9; ++i) bench::Send(k.pty, "\x1b[B");
    LastByteNs(k.pty, 200);
  }
  std::vector<double> times, anchor, floor;
  for (auto _ : state) {
    const double ms = KeyToLastByteMs(k, key, help ? " " : "");
    const double less_ms = KeyToLastByteMs(l, key, help ? "q" : "");
    const double floor_ms = KeyToLastByteMs(r, key, help ? " " : "");
    if (ms == 0 || less_ms == 0 || floor_ms == 0) {
      state.SkipWithError("the key never showed");
      break;
    }
    state.SetIterationTime(ms / 1e3);
    times.push_back(ms);
    anchor.push_back(less_ms);
    floor.push_back(floor_ms);
  }
  fs::remove_all(dir);
  // On a shared machine the mean carries every stall of the scheduler; the median does not.
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    std::sort(anchor.begin(), anchor.end());
    std::sort(floor.begin(), floor.end());
    const double median = times[times.size() / 2], less_median = anchor[anchor.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["less_median_ms"] = less_median;
    state.counters["ratio"] = median / less_median;
    state.counters["floor_median_ms"] = floor[floor.size() / 2];
    state.counters["floor_ratio"] = floor[floor.size() / 2] / less_median;
  }
}
BENCHMARK(BM_KeyThroughTmux)
    ->ArgName("help0_down1")
    ->DenseRange(0, 1)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One cell of a tmux capture: its glyph and the SGR codes in force.
struct Cell {
  std::string glyph;
  std::string fg = "39", bg = "49";
  bool operator==(const Cell&) const = default;
};

std::vector<std::vector<Cell>> ParseCapture(const std::string& capture) {
  std::vector<std::vector<Cell>> rows(1);
  Cell pen;
  for (std::size_t i = 0; i < capture.size();) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else if (byte == 0x1b) {
      const std::size_t end = capture.find('m', i);
      std::istringstream codes(capture.substr(i + 2, end - i - 2));
      std::vector<int> n;
      for (std::string c; std::getline(codes, c, ';');) n.push_back(c.empty() ? 0 : std::stoi(c));
      for (std::size_t k = 0; k < n.size(); ++k) {
        const int c = n[k];
        if (c == 0) pen.fg = "39", pen.bg = "49";
        if ((c >= 30 && c <= 39) || (c >= 90 && c <= 97)) pen.fg = std::to_string(c);
        if ((c >= 40 && c <= 49) || (c >= 100 && c <= 107)) pen.bg = std::to_string(c);
        if ((c == 38 || c == 48) && k + 2 < n.size() && n[k + 1] == 5) {
          (c == 38 ? pen.fg : pen.bg) = std::to_string(c) + ";5;" + std::to_string(n[k + 2]);
          k += 2;
        }
      }
      i = end + 1;
    } else {
      std::size_t len = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      Cell cell = pen;
      cell.glyph = capture.substr(i, len);
      rows.back().push_back(cell);
      i += len;
    }
  }
  for (auto& row : rows) row.resize(80, Cell{" "});
  return rows;
}

// The fewest bytes that draw cells first..last of a row (0-based): the cursor put there, and
// each run of one colour pair as one SGR of both colours and its glyphs.
std::size_t RowBytes(const std::vector<Cell>& row, int r, int first, int last) {
  std::size_t n = ("\x1b[" + std::to_string(r + 1) + ";" + std::to_string(first + 1) + "H").size();
  const Cell* pen = nullptr;
  for (int c = first; c <= last; ++c) {
    const Cell& cell = row[static_cast<std::size_t>(c)];
    if (pen == nullptr || pen->fg != cell.fg || pen->bg != cell.bg)
      n += ("\x1b[" + cell.fg + ";" + cell.bg + "m").size();
    pen = &cell;
    n += cell.glyph.size();
  }
  return n;
}

// A Down on the last row of a list, which scrolls it by one.  Arg 0: the browse list (rows 5
// to 14 of the 25-line layout), 1: the scan list (rows 6 to 16).  Counters per key: the bytes
// katalox writes, and the fewest that show the step: a scroll region and a line feed, the old
// cursor row's changed cells, the new row in full.
void BM_BytesScrollingDown(benchmark::State& state) {
  const bool scan = state.range(0) != 0;
  const int top = scan ? 5 : 4, bottom = scan ? 15 : 13;  // 0-based rows of the list
  const fs::path dir = MakeSessionDir(true);
  const std::string server = "kx-bytes-" + std::to_string(getpid());
  const auto tmux = [&](const std::string& args) {
    std::string out;
    FILE* pipe = popen(("tmux -L " + server + " " + args + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
  };
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
  if (dir.empty() || std::system("command -v tmux >/dev/null 2>&1") != 0) {
    state.SkipWithError("tmux or a temporary directory is missing");
    return;
  }
  tmux("-f /dev/null new-session -d -x 80 -y 25 -c " + dir.string() +
       " 'exec env TERM=xterm-256color LANG=C.UTF-8 " + kKatalox + " /m'");
  settle();
  const Way way = WayTo(scan ? Screen::Scan : Screen::Browse);
  for (const std::string& key : way.keys) {
    tmux(key == "\r" ? "send-keys Enter" : "send-keys -l '" + key + "'");
    settle();
  }
  for (int i = 0; i < bottom - top; ++i) tmux("send-keys Down");
  settle();
  const pid_t pid = static_cast<pid_t>(std::atoi(tmux("display -p '#{pane_pid}'").c_str()));
  std::size_t bytes = 0, minimum = 0;
  for (auto _ : state) {
    const std::string before = tmux("capture-pane -e -p");
    const long long wrote0 = bench::ProcField(pid, "io", "wchar");
    tmux("send-keys Down");
    settle();
    bytes += static_cast<std::size_t>(bench::ProcField(pid, "io", "wchar") - wrote0);
    const auto was = ParseCapture(before), is = ParseCapture(tmux("capture-pane -e -p"));
    const std::string region = "\x1b[" + std::to_string(top + 1) + ";" +
                               std::to_string(bottom + 1) + "r\x1b[" + std::to_string(bottom + 1) +
                               "H\n\x1b[r";
    const auto& old_row = is[static_cast<std::size_t>(bottom - 1)];
    const auto& old_was = was[static_cast<std::size_t>(bottom)];
    int first = 80, last = -1;
    for (int c = 0; c < 80; ++c) {
      if (!(old_row[static_cast<std::size_t>(c)] == old_was[static_cast<std::size_t>(c)])) {
        first = std::min(first, c);
        last = c;
      }
    }
    minimum += region.size() + (last >= 0 ? RowBytes(old_row, bottom - 1, first, last) : 0) +
               RowBytes(is[static_cast<std::size_t>(bottom)], bottom, 0, 79);
  }
  tmux("kill-server");
  fs::remove_all(dir);
  const auto per_key = benchmark::Counter::kAvgIterations;
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), per_key);
  state.counters["minimum_bytes"] = benchmark::Counter(static_cast<double>(minimum), per_key);
  state.counters["ratio"] = minimum > 0 ? static_cast<double>(bytes) / minimum : 0;
}
BENCHMARK(BM_BytesScrollingDown)
    ->ArgName("scan")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace katalox
