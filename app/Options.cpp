/*
 * Turns the command line into an Options value and works out where the save goes when none is
 * named. Each option is bound to a field of the caller's struct, so parsing writes straight into
 * it and options not given keep the defaults set there. DefaultSavePath depends only on the
 * environment and the system's temporary folder, not on the parsed options.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "engine/platform/BuildInfo.h"

#include <cstdlib>
#include <filesystem>

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
  CLI::App app{"Isleforge — steer the hero across the islands, gather, build and upgrade.\n"
               "With no options: the window when a display is present, else the headless autoplay on a\n"
               "temporary save."};
  app.add_flag("--headless", out.headless, "Run the simulation without a window");
  app.add_flag("--autoplay", out.autoplay, "Let the bot play (always on when headless)");
  app.add_option("--seconds", out.seconds, "Stop after this many seconds of game time, counted from start-up, so loading is included");
  app.add_option("--seed", out.seed, "Seed for random numbers");
  app.add_option("--save", out.savePath, "Save file (default: the per-user data folder in the window, a temporary file headless)");
  app.add_flag("--fresh", out.fresh, "Start from a temporary, empty save");
  // The check runs during parsing, so a folder that does not exist ends the program with a message
  // before anything is loaded.
  app.add_option("--scene-dir", out.sceneDir, "Folder to read scenes and assets from")->check(CLI::ExistingDirectory);
  app.add_option("--screenshot", out.screenshot, "Render, write a PNG of the last frame and exit");
  app.add_flag("--dump-save", out.dumpSave, "Print every stored key as one JSON object a line and exit");
  app.add_flag("--boot-report", out.bootReport,
               "Headless: print one line when loading is done, with the milliseconds since the program started");
  app.add_flag("--list-types", out.listTypes, "Print every reflected type (Markdown: base, fields, methods) and exit");
  app.add_option("--scene", out.startScene, "Scene to start in");
  app.add_flag("--dev", out.developer,
               "Developer mode: the space key adds 500 of every material; the developer overlay is reachable");
  app.set_version_flag("--version", "isleforge " + engine::BuildInfo::VersionText(), "Print the version and exit");
  app.footer(
      "Developer overlay (with --dev): F1 or the backquote key slides it in and out;\n"
      "on a touch screen a quick two-finger swipe down opens it and a swipe up closes it.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help and --version. exit prints the fitting text and returns the
    // code, 0 for those two and non-zero for real errors.
    return app.exit(e);
  }
  return std::nullopt;
}

// Only builds the path and creates no folder. With XDG_DATA_HOME unset and HOME=/home/u it gives
// /home/u/.local/share/isleforge/save.db.
std::string DefaultSavePath() {
  namespace fs = std::filesystem;
  fs::path base;
  // A variable that is set but empty counts as unset, otherwise the path would become relative to
  // the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".local" / "share";
  else
    base = fs::temp_directory_path();
  return (base / "isleforge" / "save.db").string();
}

}  // namespace app
