// The real saver program on a private X server, measured from outside as a user would see it: the time
// from the start to the first picture on the screen, the processor time it takes while a picture stands
// between two transitions, and its memory after 10 and after 200 transitions at 1920 x 1080.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/show_fixture.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {
namespace {

using Clock = std::chrono::steady_clock;

// Polls every 2 ms, so the times measured are close to the moment the condition came true.
bool WaitClosely(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// The process's processor time so far (user and system), in seconds.
double ProcessorSeconds(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The resident memory of the process, in kilobytes.
double ResidentKb(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6));
  }
  return 0;
}

QPoint CentreOf(QSize screen) {
  return QPoint(screen.width() / 2, screen.height() / 2);
}

bool ToolsMissing(benchmark::State& state) {
  if (!NeedsTools()) return false;
  state.SkipWithError("needs Xvfb and xdotool");
  return true;
}

void EndSaver(XvfbSession& session, pid_t saver) {
  session.PressKey("Escape");
  session.WaitForExit(saver, 10s);
}

// From the start of the program to the first picture on a 1024 x 768 screen.
void BM_StartToFirstPicture(benchmark::State& state) {
  if (ToolsMissing(state)) return;
  XvfbSession session;
  XClient x(session.Display());
  const QPoint centre = CentreOf(QSize(1024, 768));
  for (auto _ : state) {
    const ShowFixture show;
    const auto start = Clock::now();
    const pid_t saver = show.Launch(session, {"/s"});
    if (!WaitClosely([&] { return Shows(x, centre, kShowColours[0]); }, 20s)) {
      state.SkipWithError("the first picture never showed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    // The next start must not meet this copy's single-instance lock.
    if (!WaitClosely([&] { return x.KeyboardGrabbedElsewhere(); }, 10s)) break;
    EndSaver(session, saver);
  }
}
BENCHMARK(BM_StartToFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Processor time while one picture stands for 8 seconds at 1920 x 1080, on one monitor (argument 1) or
// mirrored onto a second one (argument 2), as a percentage of one core.
void BM_ProcessorWhilePictureStands(benchmark::State& state) {
  if (ToolsMissing(state)) return;
  const bool twoMonitors = state.range(0) == 2;
  if (twoMonitors && !ProgramAvailable("xrandr")) {
    state.SkipWithError("needs xrandr");
    return;
  }
  std::vector<QSize> monitors{QSize(1920, 1080)};
  if (twoMonitors) monitors.push_back(QSize(1280, 1024));
  XvfbSession session(monitors);
  XClient x(session.Display());
  const ShowFixture show("ImageInterval=30\n", "", kShowColours, QSize(1280, 960));
  const pid_t saver = show.Launch(session, {"/s"});
  if (!WaitClosely([&] { return Shows(x, CentreOf(monitors[0]), kShowColours[0]); }, 20s)) {
    state.SkipWithError("the first picture never showed");
    return;
  }
  std::this_thread::sleep_for(3s);  // the first transition ends and the start-up settles
  double percent = 0;
  for (auto _ : state) {
    const double before = ProcessorSeconds(saver);
    const auto start = Clock::now();
    std::this_thread::sleep_for(8s);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    percent = 100.0 * (ProcessorSeconds(saver) - before) / elapsed;
  }
  state.counters["cpu_percent"] = percent;
  EndSaver(session, saver);
}
BENCHMARK(BM_ProcessorWhilePictureStands)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

// Resident memory after 10 and after 200 transitions at 1920 x 1080, pictures of 1600 x 1000 one second
// apart, every effect allowed. Each change of the colour in the middle of the screen is one transition.
void BM_MemoryOverTransitions(benchmark::State& state) {
  if (ToolsMissing(state)) return;
  const QSize screen(1920, 1080);
  XvfbSession session({screen});
  XClient x(session.Display());
  const ShowFixture show(
      "useeffects=" +
          [] {
            std::string all;
            for (int effect = 1; effect <= 150; ++effect) all += std::to_string(effect) + ",";
            return all;
          }() +
          "\n",
      "", kShowColours, QSize(1600, 1000));
  const pid_t saver = show.Launch(session, {"/s"});
  const QPoint centre = CentreOf(screen);
  std::map<int, double> residentAt;
  for (auto _ : state) {
    int transitions = 0;
    std::size_t shown = kShowColours.size();
    const auto deadline = Clock::now() + 1200s;
    while (transitions < 200 && Clock::now() < deadline) {
      for (std::size_t i = 0; i < kShowColours.size(); ++i) {
        // A new colour: the picture of the next transition has come in.
        if (i != shown && Shows(x, centre, kShowColours[i])) {
          shown = i;
          ++transitions;
          if (transitions == 10 || transitions % 50 == 0) residentAt[transitions] = ResidentKb(saver);
        }
      }
      std::this_thread::sleep_for(20ms);
    }
    if (transitions < 200) state.SkipWithError("fewer than 200 transitions in 20 minutes");
  }
  for (const auto& [count, kb] : residentAt) state.counters["rss_kb_at_" + std::to_string(count)] = kb;
  if (residentAt.count(10) && residentAt.count(200)) {
    state.counters["growth_kb_10_to_200"] = residentAt[200] - residentAt[10];
  }
  EndSaver(session, saver);
}
BENCHMARK(BM_MemoryOverTransitions)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace imagesaver::test

BENCHMARK_MAIN();
