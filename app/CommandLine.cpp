/*
 * Turns the argument list into the fields of CommandLine, checking the form and range of values as
 * it goes. The parser walks the arguments once from left to right, and the first bad one ends it
 * with a message and false. Checks that need the engine, the scenes or the stored keys are left to
 * Game::prepare, which reads these fields afterwards. Optional fields and empty strings mean that
 * an option was not given, so that stored settings or defaults can take over.
 */
#include "app/CommandLine.h"

#include "engine/core/Clock.h"

#include <cstdio>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The whole text has to be a number: for "12x" from_chars stops at the x, p falls short of the end
// and the result is false. Leading spaces and a plus sign are refused too. out may already hold a
// number that is out of range when this returns false, so callers use it only after true.
bool parseInt(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= min && out <= max;
}

// from_chars also reads "inf" and "nan" as numbers; isfinite turns them away, so time limits built
// on this are finite.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

} // namespace

// The option names, ranges and choices in this text are written by hand and have to be kept in
// step with the checks in parse. Game::prepare prints it as well, after a --pref value that cannot
// be applied.
std::string CommandLine::usage() {
    return "usage: fencing [options]\n"
           "  --headless               no window, no audio device; fixed 1/60 s frames\n"
           "  --fixed-step             in the window too, every frame is 1/60 s of game time\n"
           "                           (repeatable screenshots of the same moment)\n"
           "  --frames N               stop after N frames\n"
           "  --seconds S              stop after S seconds of game time\n"
           "  --data-dir DIR           where the preference store lives\n"
           "  --resources DIR          another resources tree\n"
           "  --seed N                 seed of the random generator\n"
           "  --scene NAME             start in that scene after the usual start-up\n"
           "  --autoplay               a bot plays the player's side (from the main menu: the career)\n"
           "  --input-script FILE      run the taps, keys, drags and waits of FILE, one step a line\n"
           "  --now YYYY-MM-DDTHH:MM   start the game's clock at that local time\n"
           "  --report FILE|-          JSON summary at exit\n"
           "  --screenshot FILE        save the last drawn frame as PNG at exit\n"
           "  --mode M                 bout mode: AttackOnce, Time, Regular, ChampionShip, Ranking\n"
           "  --city C, --level L      the bout to play (city 1-9, level 1-6)\n"
           "  --ranking-place N        ranking place to challenge (1-100)\n"
           "  --difficulty D           mini-game difficulty: Easy, Normal, Hard\n"
           "  --pref KEY=VALUE         write a stored value after the first-run initialisation\n"
           "  --prefs-dump             print every stored key, kind and value\n"
           "  --native none|desktop    the native layer (default: the setting, desktop)\n"
           "  --store sandbox          a test store that asks on screen and charges nothing\n"
           "  --analytics on|off       write analytics events to analytics.jsonl (default: the\n"
           "                           setting, off)\n"
           "  --size WxH               window size\n"
           "  --msaa N                 multisampling samples: 0 (none), 2, 4 or 8\n"
           "  --vsync on|off           wait for the display's refresh (off: frames as fast as drawn)\n"
           "  --texture-filter F       bilinear, trilinear or auto (bilinear on a software renderer)\n"
           "  --check-data             validate the data tables, every scene and template (exit 2 on a "
           "problem)\n"
           "  --monkey SECONDS         random input over every reachable scene for that\n"
           "                           long (wall time), checking invariants each frame\n"
           "  --help, --version\n";
}

// Fields are written while the arguments are read, so after false the options before the bad one
// are already set. An option given twice keeps its last value, except --pref, which collects them
// in order. error is touched only on failure.
bool CommandLine::parse(int argc, char** argv, std::string& error) {
    // Takes the following argument as the value and moves i past it, so the loop does not read it
    // again as an option. The value is taken as it stands, even when it begins with a dash:
    // "--frames -5" therefore reaches the range check and gets that option's own message.
    auto need = [&](int& i, const std::string& opt, std::string& value) {
        if (i + 1 >= argc) {
            error = "option " + opt + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string v;
        long long n = 0;
        if (a == "--fixed-step") {
            fixedStep = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            if (!need(i, a, v)) return false;
            // Zero is accepted; the frame loop tests the limit before running a frame, so
            // "--frames 0" starts the game and draws no frame in the loop.
            if (!parseInt(v, 0, std::numeric_limits<std::int64_t>::max(), n)) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            frames = n;
        } else if (a == "--seconds") {
            if (!need(i, a, v)) return false;
            double d = 0;
            if (!parseDouble(v, d) || d < 0) {
                error = "--seconds needs a number of seconds, not '" + v + "'";
                return false;
            }
            seconds = d;
        } else if (a == "--monkey") {
            if (!need(i, a, v)) return false;
            double d = 0;
            // Unlike --seconds, zero is refused here, because a random run of no length would
            // check nothing.
            if (!parseDouble(v, d) || d <= 0) {
                error = "--monkey needs a positive number of seconds, not '" + v + "'";
                return false;
            }
            monkeySeconds = d;
        } else if (a == "--data-dir") {
            if (!need(i, a, dataDir)) return false;
            // An empty folder has to be refused, since Game reads an empty dataDir as "not given"
            // and would quietly use the default folder.
            if (dataDir.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (a == "--resources") {
            if (!need(i, a, resourcesDir)) return false;
            if (resourcesDir.empty()) {
                error = "--resources needs a folder";
                return false;
            }
        } else if (a == "--seed") {
            if (!need(i, a, v)) return false;
            // The upper bound is the largest 32-bit value, so the cast below loses nothing.
            if (!parseInt(v, 0, std::numeric_limits<std::uint32_t>::max(), n)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            seed = static_cast<std::uint32_t>(n);
            // Tells "--seed 0" apart from no seed at all, as seed is 0 in both cases; without it
            // Game draws a random seed.
            seedGiven = true;
        } else if (a == "--scene") {
            // The name is not checked here, because the list of scenes is known only once the
            // engine exists.
            if (!need(i, a, scene)) return false;
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--input-script") {
            if (!need(i, a, inputScript)) return false;
        } else if (a == "--now") {
            if (!need(i, a, v)) return false;
            engine::LocalDateTime t;
            char tail = 0;
            // The field widths are upper limits, so sscanf alone would take shorter fields. The
            // length check and the extra %c close that gap together: "2026-2-03T04:05x" also has
            // 16 characters, but it fills tail and gives six conversions instead of five. %d also
            // accepts signs, hence the tests for negative hours and minutes.
            if (v.size() != 16 ||
                std::sscanf(v.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                            &tail) != 5 ||
                t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
                t.year < 1970 || t.hour < 0 || t.minute < 0) {
                error = "--now needs a local time YYYY-MM-DDTHH:MM, not '" + v + "'";
                return false;
            }
            const std::int64_t unix = engine::Clock::toUnix(t);
            // A day that the month does not have (2026-02-30) comes back as another date.
            const engine::LocalDateTime back = engine::Clock::localTime(unix);
            // Only the day and the month are compared. For 2026-02-30 the conversion runs on into
            // March, so both differ and the option is refused.
            if (back.day != t.day || back.month != t.month) {
                error = "--now: " + v + " is not a date of the calendar";
                return false;
            }
            nowUnix = unix;
        } else if (a == "--report") {
            if (!need(i, a, reportFile)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, a, screenshotFile)) return false;
        } else if (a == "--mode") {
            if (!need(i, a, mode)) return false;
            // Names are compared with their exact case. Game turns the accepted name into the game
            // mode later, so a new mode has to be added here, in usage and in that conversion.
            if (mode != "AttackOnce" && mode != "Time" && mode != "Regular" && mode != "ChampionShip" &&
                mode != "Ranking") {
                error =
                    "--mode must be AttackOnce, Time, Regular, ChampionShip or Ranking, not '" + mode + "'";
                return false;
            }
        } else if (a == "--city") {
            if (!need(i, a, v)) return false;
            // The range matches the nine cities and six levels that the career report walks
            // through.
            if (!parseInt(v, 1, 9, n)) {
                error = "--city must be a city number from 1 to 9, not '" + v + "'";
                return false;
            }
            city = static_cast<int>(n);
        } else if (a == "--level") {
            if (!need(i, a, v)) return false;
            if (!parseInt(v, 1, 6, n)) {
                error = "--level must be a level from 1 to 6, not '" + v + "'";
                return false;
            }
            level = static_cast<int>(n);
        } else if (a == "--ranking-place") {
            if (!need(i, a, v)) return false;
            if (!parseInt(v, 1, 100, n)) {
                error = "--ranking-place must be a place from 1 to 100, not '" + v + "'";
                return false;
            }
            rankingPlace = static_cast<int>(n);
        } else if (a == "--difficulty") {
            if (!need(i, a, v)) return false;
            if (v == "Easy")
                difficulty = MiniGameMode::Easy;
            else if (v == "Normal")
                difficulty = MiniGameMode::Normal;
            else if (v == "Hard")
                difficulty = MiniGameMode::Hard;
            else {
                error = "--difficulty must be Easy, Normal or Hard, not '" + v + "'";
                return false;
            }
        } else if (a == "--pref") {
            if (!need(i, a, v)) return false;
            auto eq = v.find('=');
            // Only the form is checked: the first '=' must follow at least one character. "KEY="
            // passes with an empty value, and "A=B=C" passes with its first '=' at index 1.
            // Whether the key can take the value is found out in Game::prepare.
            if (eq == std::string::npos || eq == 0) {
                error = "--pref needs KEY=VALUE, not '" + v + "'";
                return false;
            }
            prefs.push_back(v);
        } else if (a == "--native" || a == "--store" || a == "--analytics") {
            if (!need(i, a, v)) return false;
            // The three options share one branch because each takes one of two words. The nested
            // choices here, in the message and in the assignment follow the same order, with
            // --analytics as the last case, so a fourth option needs a change in all of them.
            const bool ok = a == "--native"  ? (v == "none" || v == "desktop")
                            : a == "--store" ? (v == "sandbox" || v == "none")
                                             : (v == "on" || v == "off");
            if (!ok) {
                error = a +
                        (a == "--native"  ? " must be none or desktop"
                         : a == "--store" ? " must be sandbox or none"
                                          : " must be on or off") +
                        ", not '" + v + "'";
                return false;
            }
            (a == "--native" ? native : a == "--store" ? store : analytics) = v;
        } else if (a == "--prefs-dump") {
            prefsDump = true;
        } else if (a == "--size") {
            if (!need(i, a, v)) return false;
            auto x = v.find('x');
            long long w = 0, h = 0;
            // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
            // "720x2", which parseInt refuses. The find result is tested first, so substr never
            // sees npos. Both bounds fit an int.
            if (x == std::string::npos || !parseInt(v.substr(0, x), 160, 16384, w) ||
                !parseInt(v.substr(x + 1), 120, 16384, h)) {
                error = "--size needs WIDTHxHEIGHT (at least 160x120), not '" + v + "'";
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (a == "--msaa") {
            if (!need(i, a, v)) return false;
            long long n = 0;
            // The range alone would let 3, 5, 6 and 7 through, so the accepted counts are tested
            // one by one.
            if (!parseInt(v, 0, 8, n) || (n != 0 && n != 2 && n != 4 && n != 8)) {
                error = "--msaa must be 0, 2, 4 or 8 samples, not '" + v + "'";
                return false;
            }
            msaa = static_cast<int>(n);
        } else if (a == "--vsync") {
            if (!need(i, a, v)) return false;
            if (v != "on" && v != "off") {
                error = "--vsync must be on or off, not '" + v + "'";
                return false;
            }
            // Storing false is not the same as leaving vsync unset: an explicit "off" overrides
            // the stored setting.
            vsync = v == "on";
        } else if (a == "--texture-filter") {
            if (!need(i, a, v)) return false;
            // The parser's empty result marks an unknown name, so the field doubles as the check.
            textureFilter = engine::parseTextureFilter(v);
            if (!textureFilter) {
                error = "--texture-filter must be bilinear, trilinear or auto, not '" + v + "'";
                return false;
            }
        } else if (a == "--check-data") {
            checkData = true;
        } else if (a == "--help" || a == "-h") {
            // Only a flag is set and parsing goes on, so a bad option after --help still makes
            // parse return false.
            help = true;
        } else if (a == "--version") {
            version = true;
        } else {
            // Stray words without a dash end up here as well, since no positional arguments are
            // taken.
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}
