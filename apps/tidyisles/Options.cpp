/*
 * Turns the command line into an Options value, or throws OptionsError with a message for the
 * user. ParseOptions looks up each argument in the table from Specs, and the entry's apply
 * function parses the value and stores it. The names seen are gathered on the way, to refuse
 * repeats and to tell CheckCombination what was really typed. Rules that involve several options
 * are checked last, so the order of arguments doesn't matter. FrameCount later turns the stored
 * time or frame options into the length of a run.
 */
#include "apps/tidyisles/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

namespace tidy {

namespace {

// The engine caps one frame at a third of a second (Engine::kMaxDeltaTime).
constexpr double kMaxFrameTime = 1.0 / 3.0;
constexpr int kMaxScreenSide = 16384;

// Both bounds are inclusive and the whole text must be used up: "12x", an empty text and "+5" all
// fail, since from_chars skips neither blanks nor a plus sign. For an unsigned N a minus sign
// fails too instead of wrapping round. A number too big for N is reported through ec, so it never
// reaches the range test as a wrong value.
template <class N>
N ParseInt(const std::string& name, const std::string& text, N min, N max) {
  N value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    throw OptionsError(name + " wants a whole number from " + std::to_string(min) + ", got \"" + text + "\"");
  return value;
}

// from_chars also reads "inf" and "nan", hence the isfinite test. Zero passes, which suits
// --seconds; --dt refuses it in its own entry.
double ParseSeconds(const std::string& name, const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    throw OptionsError(name + " wants a number of seconds, got \"" + text + "\"");
  return value;
}

// Splits at the first x, so "1080x1920x2" leaves "1920x2" for the height, which ParseInt refuses.
// Its error is replaced by one that shows the whole WIDTHxHEIGHT text instead of the half that
// failed.
void ParseScreen(const std::string& text, Options& o) {
  const size_t x = text.find('x');
  if (x == std::string::npos)
    throw OptionsError("--screen wants WIDTHxHEIGHT in pixels, like 1080x1920, got \"" + text + "\"");
  try {
    o.screenWidth = ParseInt<int>("--screen", text.substr(0, x), 1, kMaxScreenSide);
    o.screenHeight = ParseInt<int>("--screen", text.substr(x + 1), 1, kMaxScreenSide);
  } catch (const OptionsError&) {
    throw OptionsError("--screen wants WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kMaxScreenSide) +
                       ", like 1080x1920, got \"" + text + "\"");
  }
}

std::filesystem::path ParsePath(const std::string& name, const std::string& text) {
  if (text.empty()) throw OptionsError(name + " wants a file or folder, got an empty name");
  return text;
}

// Splits at the last @, so an object name may hold one itself: "A@B@120" asks for object "A@B" at
// frame 120. An empty path is refused, while frame 0 is allowed and means the state after the
// load.
DumpRequest ParseDump(const std::string& text) {
  const size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0)
    throw OptionsError("--dump wants OBJECT_PATH@FRAME, like Player@120, got \"" + text + "\"");
  return {text.substr(0, at), ParseInt<int64_t>("--dump's frame", text.substr(at + 1), 0, Options::kMaxFrames)};
}

// One option of the command line. The name includes the dashes and is matched exactly. An entry
// without takesValue gets an empty string in apply, and only a repeatable one may occur more than
// once, so its apply must add to what is there and not replace it.
struct Spec {
  const char* name;
  bool takesValue;
  bool headlessOnly;
  std::function<void(Options&, const std::string&)> apply;
  bool repeatable = false;
};

// Built on first use and unchanged afterwards, so the pointers FindSpec hands out stay valid for
// the life of the program.
const std::vector<Spec>& Specs() {
  static const std::vector<Spec> specs = {
      {"--headless", false, false, [](Options& o, const std::string&) { o.headless = true; }},
      {"--scene", true, false, [](Options& o, const std::string& v) { o.scene = ParsePath("--scene", v); }},
      {"--level", true, false,
       [](Options& o, const std::string& v) { o.level = ParseInt<int>("--level", v, 0, 1 << 30); }},
      {"--scene-list", true, false,
       [](Options& o, const std::string& v) { o.sceneList = ParsePath("--scene-list", v); }},
      {"--assets", true, false, [](Options& o, const std::string& v) { o.assets = ParsePath("--assets", v); }},
      {"--prefs", true, false, [](Options& o, const std::string& v) { o.prefs = ParsePath("--prefs", v); }},
      {"--seed", true, false,
       [](Options& o, const std::string& v) { o.seed = ParseInt<uint64_t>("--seed", v, 0, UINT64_MAX); }},
      {"--screen", true, false, [](Options& o, const std::string& v) { ParseScreen(v, o); }},
      {"--phone", false, false, [](Options& o, const std::string&) { o.phone = true; }},
      {"--language", true, false, [](Options& o, const std::string& v) { o.language = v; }},
      {"--dt", true, true,
       [](Options& o, const std::string& v) {
         const double dt = ParseSeconds("--dt", v);
         // Zero has to be refused here because CheckCombination and FrameCount divide by dt.
         if (dt <= 0 || dt > kMaxFrameTime)
           throw OptionsError("--dt wants a frame time above 0 and at most 0.333 seconds, got \"" + v + "\"");
         o.dt = static_cast<float>(dt);
       }},
      {"--seconds", true, true, [](Options& o, const std::string& v) { o.seconds = ParseSeconds("--seconds", v); }},
      {"--frames", true, true,
       [](Options& o, const std::string& v) { o.frames = ParseInt<int64_t>("--frames", v, 0, Options::kMaxFrames); }},
      {"--input", true, true, [](Options& o, const std::string& v) { o.input = ParsePath("--input", v); }},
      {"--trace", false, true, [](Options& o, const std::string&) { o.trace = true; }},
      {"--audio-out", true, true, [](Options& o, const std::string& v) { o.audioOut = ParsePath("--audio-out", v); }},
      {"--autoplay", false, false, [](Options& o, const std::string&) { o.autoplay = true; }},
      {"--dump", true, true, [](Options& o, const std::string& v) { o.dumps.push_back(ParseDump(v)); }, true},
  };
  return specs;
}

const Spec* FindSpec(const std::string& name) {
  for (const Spec& s : Specs())
    if (name == s.name) return &s;
  return nullptr;
}

// Runs after every option has been applied, so --seconds is measured against the final dt even
// when --dt comes later on the line. At the default 1/60 s the limit of a billion frames is about
// 16.7 million seconds.
void CheckCombination(const Options& o, const std::set<std::string>& given) {
  if (o.scene && o.level) throw OptionsError("give --scene or --level, not both");
  if (o.seconds && o.frames) throw OptionsError("give --seconds or --frames, not both");
  if (o.seconds && *o.seconds / o.dt > double(Options::kMaxFrames))
    throw OptionsError("--seconds is more than " + std::to_string(Options::kMaxFrames) +
                       " frames of --dt; give at most " + std::to_string(int64_t(Options::kMaxFrames * o.dt)) +
                       " seconds");
  if (o.headless) return;
  // Looks at the names typed, not at the values in Options: a --dt equal to the default would
  // otherwise go unnoticed.
  for (const Spec& s : Specs())
    if (s.headlessOnly && given.count(s.name)) throw OptionsError(std::string(s.name) + " needs --headless");
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // A pass of its own, ahead of all parsing, so that help wins even beside a mistyped option. The
  // result then has nothing but help set.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
  std::set<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!arg.starts_with("--")) throw OptionsError("unexpected argument \"" + arg + "\"");
    const size_t eq = arg.find('=');
    // Without an equals sign eq is npos and substr returns the whole argument. With one, the first
    // counts: "--scene=a=b" gives the value "a=b".
    const std::string name = arg.substr(0, eq);
    const Spec* spec = FindSpec(name);
    if (!spec) throw OptionsError("unknown option " + name);
    // The insert must stay on the left of the test, so that repeatable names are recorded too;
    // CheckCombination needs --dump in the set.
    if (!given.insert(name).second && !spec->repeatable) throw OptionsError(name + " is given twice");
    std::string value;
    if (eq != std::string::npos) {
      if (!spec->takesValue) throw OptionsError(name + " takes no value");
      value = arg.substr(eq + 1);
    } else if (spec->takesValue) {
      if (i + 1 >= args.size()) throw OptionsError(name + " needs a value");
      // Advancing i consumes the value, which keeps the loop from reading it as the next option.
      value = args[++i];
    }
    spec->apply(o, value);
  }
  CheckCombination(o, given);
  return o;
}

int64_t Options::FrameCount() const {
  if (frames) return *frames;
  const double n = std::min(seconds.value_or(kDefaultSeconds) / dt, double(kMaxFrames));
  const double nearest = std::round(n);
  // 5 s at 1/60 s is 300 frames, not 301 because of float rounding in dt.
  return static_cast<int64_t>(std::abs(n - nearest) < 1e-4 ? nearest : std::ceil(n));
}

// Written by hand, not derived from Specs or the constants: a new option, default, limit or exit
// status has to be entered here as well.
std::string UsageText() {
  return R"(Usage: tidyisles [options]
       tidyisles --headless [--scene FILE | --level N] [options]

Runs Tidy Isles. With --headless, runs a scene without a window at a fixed frame time.

What to run:
  --scene FILE        a scene file anywhere on disk; its prefab and asset references
                      resolve against the assets folder
  --level N           scene N of the scene list (0 is the start-up scene; the default)
  --scene-list FILE   the scene list to use instead of <assets>/scenes.json
  --assets DIR        the game's assets folder (default: found next to the program or
                      the working folder)
  --prefs FILE        saved preferences in this file (headless default: in memory, so
                      a run neither reads nor changes a player's progress)

Conditions:
  --seed N            seed of the random generator (default 1)
  --screen WxH        the screen in pixels the interface and pointer assume
                      (default 1080x1920)
  --phone             the game is told it runs on a phone
  --language TAG      the device language the game is told ("de", "pt-PT"; default:
                      the locale on the desktop, English headless)
  --autoplay          a bot plays the level through the joystick and the buttons

Headless only:
  --seconds S         run S seconds of frames (default 10)
  --frames N          or run N frames
  --dt S              frame time in seconds (default 1/60, at most 0.333)
  --input FILE        play pointer and button input from a JSON file (see README)
  --trace             print every event raise, log line and scene load, prefixed
                      [f=FRAME t=TIME]
  --dump PATH@FRAME   print the object's transform and its components' fields at the
                      end of that frame (0: after the load); may be given many times
  --audio-out FILE    write the run's sound to a WAV file (mono, 16-bit, 44.1 kHz)

  --help              print this and exit

Exit status: 0 done, 2 bad scene data, 64 bad command line, 65 bad input file,
69 no window (desktop), 70 internal error, 73 the screenshot or the --audio-out file
can't be written.
)";
}

}  // namespace tidy
