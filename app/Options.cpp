/*
 * Turns the command-line words into an Options value, or into an error text and no value at all.
 * ParseOptions walks the words from left to right, and the helpers above it check numbers,
 * resolutions and integer-looking text strictly, so a half-valid value stops the run of parsing
 * instead of being cut short. The data directory starts from the environment and an option may
 * replace it. Rules between options are checked after the walk, so their order does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// Succeeds only when the number uses up the whole text: "12" passes, while "12x", " 12", "+12" and
// an empty text fail. A value too large for Number fails too and leaves `out` as it was.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// True when `text` has the form of an integer: an optional minus sign and digits only.
bool LooksInteger(const std::string& text) {
    // A lone "-" gives digits = 1 with size 1, so the size test below turns it down, as it does an
    // empty text.
    const size_t digits = text.starts_with('-') ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails on "720x2".
// `width` may already be written when the height fails.
bool ParseResolution(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0;
}

// Options whose value is stored unchecked, each tied to its field by a member pointer.
// ParseOptions looks here only after the named branches before it.
const std::map<std::string, std::string Options::*> kTextOptions{
    {"--script", &Options::scriptPath},
    {"--dump-state", &Options::dumpPath},
    {"--screenshot", &Options::screenshotPath},
    {"--scene", &Options::scene},
};

}  // namespace

std::string UsageText() {
    return "usage: sandscan [--headless] [--seconds S | --frames N] [--script FILE] [--dump-state FILE|-]\n"
           "                [--seed N] [--data-dir DIR] [--scene NAME] [--resolution WxH]\n"
           "                [--prefs KEY=VALUE]... [--screenshot FILE] [--dev] [--autoplay]\n"
           "                [--smooth-edges]\n";
}

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "sandscan";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "sandscan";
    }
    return std::filesystem::path(".sandscan");
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    options.dataDir = DefaultDataDir();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` onto the value, so the loop does not read it as an option; a value that begins
        // with "--" is taken as it stands. `arg` stays bound to the option's own word, which keeps
        // error messages right.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        auto bad = [&](const std::string& what) {
            error = "option " + arg + ": " + what;
            return std::nullopt;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--dev") {
            options.dev = true;
        } else if (arg == "--smooth-edges") {
            options.smoothEdges = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--seconds") {
            const std::string* v = value();
            double seconds = 0;
            if (!v) return std::nullopt;
            // The parser accepts "nan", which would pass both range comparisons, hence the finite
            // check.
            if (!ParseNumber(*v, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxRunSeconds)
                return bad("expected a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxRunSeconds)) +
                           ", got '" + *v + "'");
            options.seconds = seconds;
        } else if (arg == "--frames") {
            const std::string* v = value();
            int frames = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, frames) || frames < 0) return bad("expected a frame count, got '" + *v + "'");
            options.frames = frames;
        } else if (arg == "--seed") {
            const std::string* v = value();
            uint64_t seed = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, seed)) return bad("expected a non-negative integer, got '" + *v + "'");
            options.seed = seed;
        } else if (arg == "--resolution") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseResolution(*v, options.width, options.height)) return bad("expected WxH, got '" + *v + "'");
        } else if (arg == "--prefs") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            const size_t eq = v->find('=');
            // The first '=' splits, so "a=b=c" stores "b=c" under "a"; an empty value is allowed,
            // an empty key is not.
            if (eq == std::string::npos || eq == 0) return bad("expected KEY=VALUE, got '" + *v + "'");
            // An integer beyond 32 bits would be stored as a text and read back as nothing.
            const std::string number = v->substr(eq + 1);
            int parsed = 0;
            if (LooksInteger(number) && !ParseNumber(number, parsed))
                return bad("'" + number + "' is beyond the 32-bit integer range");
            options.prefs.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (auto text = kTextOptions.find(arg); text != kTextOptions.end()) {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.*(text->second) = *v;
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.dataDir = *v;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Tests presence, not value: "--frames 0" still conflicts with --seconds.
    if (options.seconds && options.frames) {
        error = "--seconds and --frames cannot be used together";
        return std::nullopt;
    }
    return options;
}
