/*
 * Turns the program's arguments into settings for the screen or into a CommandLine that names a
 * command and its request. ParseCommandLine first lets TakeCatalogue remove the catalogue option,
 * then ParseCommand picks a parser by the first remaining argument, and the catalogue is attached
 * to whatever comes back. Mistakes are not thrown or printed here: they travel back as a
 * CommandLine in Error mode with a message. ReadCommandLine stands apart and only sets the two
 * screen-mode flags.
 */
#include "frame/command_line.h"

#include <optional>
#include <string_view>

#include "common/version.h"

namespace katalox {

// Only the first argument counts, so at most one flag ends up set: "/m /e" sets CgaModeOnly alone.
// Both are cleared first, so an unknown switch or an empty command line leaves neither set.
void ReadCommandLine(FrameState& frame, const std::vector<std::string>& args) {
  frame.CgaModeOnly = false;
  frame.ForceEgaMode = false;
  if (args.empty()) return;
  const std::string& first = args.front();
  if (first == "/m" || first == "/M") frame.CgaModeOnly = true;
  if (first == "/e" || first == "/E") frame.ForceEgaMode = true;
}

namespace {

// A lone "-" and "--" pass this test too, so callers that give them another meaning must check for
// them as well. An empty argument is no option.
bool LooksLikeOption(const std::string& arg) {
  return !arg.empty() && arg.front() == '-';
}

// The parsers return this directly, so the first mistake found is the one reported and the
// half-built request is dropped.
CommandLine Error(std::string error) {
  CommandLine line;
  line.mode = CommandLine::Mode::Error;
  line.error = std::move(error);
  return line;
}

CommandLine Unknown(const std::string& arg) {
  return Error("unknown option '" + arg + "'");
}

CommandLine Lookup(lookup::LookupRequest request) {
  CommandLine line;
  line.mode = CommandLine::Mode::Lookup;
  line.lookup = std::move(request);
  return line;
}

// --find TEXT...: "--" ends the options, so that a text may begin with "-".
CommandLine ParseFind(const std::vector<std::string>& args) {
  // Starts at 1 in the loop below because args[0] is the command itself, as in the other parsers.
  lookup::LookupRequest request;
  request.kind = lookup::LookupKind::Find;
  bool options = true;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Only the first "--" is dropped: "--find a -- -b --" looks for the three texts "a", "-b" and
    // "--".
    if (options && args[i] == "--") {
      options = false;
    } else if (options && LooksLikeOption(args[i]) && args[i] != "-") {
      // A lone "-" is let through as a text to look for.
      return Unknown(args[i]);
    } else {
      request.texts.push_back(args[i]);
    }
  }
  // Checked after the loop, since "--find --" has arguments and still names no text.
  if (request.texts.empty()) return Error("--find needs a TEXT to look for");
  return Lookup(std::move(request));
}

CommandLine ParseList(const std::vector<std::string>& args) {
  lookup::LookupRequest request;
  request.kind = lookup::LookupKind::List;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // Catalogue, the order when no switch is given, doubles here as the mark of an argument that
    // is neither switch. A switch that asked for Catalogue by name would need another mark.
    const lookup::ListOrder order = args[i] == "--by-disk"   ? lookup::ListOrder::ByDisk
                                    : args[i] == "--by-file" ? lookup::ListOrder::ByFile
                                                             : lookup::ListOrder::Catalogue;
    if (order == lookup::ListOrder::Catalogue) {
      // The message depends on the form: "--by-size" is an unknown option, while "games" is a text
      // that --list does not take.
      return LooksLikeOption(args[i]) ? Unknown(args[i])
                                      : Error("--list takes no TEXT: '" + args[i] + "'");
    }
    // Repeating the same switch is accepted; only two different ones clash. request.order still
    // being Catalogue means that no switch has been seen yet.
    if (request.order != lookup::ListOrder::Catalogue && request.order != order)
      return Error("--by-disk and --by-file exclude each other");
    request.order = order;
  }
  return Lookup(std::move(request));
}

// --duplicates [--csv].
CommandLine ParseDuplicates(const std::vector<std::string>& args) {
  lookup::LookupRequest request;
  request.kind = lookup::LookupKind::Duplicates;
  // A repeated --csv changes nothing, and anything else ends the parse with an error.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--csv") {
      return LooksLikeOption(args[i]) ? Unknown(args[i])
                                      : Error("--duplicates takes no TEXT: '" + args[i] + "'");
    }
    request.csv = true;
  }
  return Lookup(std::move(request));
}

// --add [--label] [--comment TEXT] [--folder] IMAGE|DIR...: the options anywhere before a
// "--", after which every parameter is a place, so that a name may begin with "-".
CommandLine ParseAdd(const std::vector<std::string>& args) {
  // Options and places may be mixed freely, so the request is filled in as the arguments come and
  // checked for places only at the end.
  collection::AddRequest request;
  bool options = true;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // This test comes first, so that after a "--" even "--label" is a place. A lone "-" is a place
    // as well.
    if (!options || !LooksLikeOption(arg) || arg == "-") {
      request.places.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--label") {
      request.label = true;
    } else if (arg == "--folder") {
      // The switch applies to the whole request, including places that stood before it.
      request.folder = true;
    } else if (arg == "--comment" || arg.starts_with("--comment=")) {
      // Both spellings share this branch, so one of each also counts as twice.
      if (request.comment) return Error("--comment is given twice");
      if (arg == "--comment") {
        if (i + 1 == args.size()) return Error("--comment needs a TEXT");
        // Steps over the text, so the loop does not read it as an option or a place. It is taken
        // whatever it looks like: "--comment -x" gives the comment "-x".
        request.comment = args[++i];
      } else {
        // Everything after the first "=" is the text: "--comment=a=b" gives "a=b", and
        // "--comment=" gives an empty comment, which is accepted.
        request.comment = arg.substr(std::string_view("--comment=").size());
      }
    } else {
      return Unknown(arg);
    }
  }
  if (request.places.empty()) return Error("--add needs an IMAGE or a DIR to add");
  CommandLine line;
  line.mode = CommandLine::Mode::Add;
  line.add = std::move(request);
  return line;
}

// Takes --catalogue FILE (or --catalogue=FILE) out of the options, wherever it stands
// before a "--", so that every command reads it the same way.  An error, or empty.
std::string TakeCatalogue(std::vector<std::string>& args, std::optional<std::string>& file) {
  // For "--catalogue a.dbs --list", file becomes "a.dbs" and args shrinks to "--list". The
  // command's name therefore need not come first on the original command line.
  constexpr std::string_view kOption = "--catalogue";
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The "--" itself is kept along with all that follows, because ParseFind and ParseAdd need
      // to see it to end their own options.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    std::optional<std::string> value;
    if (arg == kOption) {
      if (i + 1 == args.size()) return "--catalogue needs a FILE";
      // The next argument is the file name even when it begins with "-", and the increment keeps
      // it out of rest.
      value = args[++i];
    } else if (arg.starts_with(std::string(kOption) + "=")) {
      // The extra 1 skips the "=".
      value = arg.substr(kOption.size() + 1);
    } else {
      rest.push_back(arg);
      continue;
    }
    // Catches both "--catalogue=" and an empty argument after --catalogue.
    if (value->empty()) return "--catalogue needs a FILE";
    // Refused even when both name the same file.
    if (file) return "--catalogue is given twice";
    file = std::move(value);
  }
  // args is replaced only on success; the error returns above leave it as it was.
  args = std::move(rest);
  return {};
}

// args must not be empty, as the first one is read unchecked; ParseCommandLine makes sure of it
// and that the first looks like an option.
CommandLine ParseCommand(const std::vector<std::string>& args) {
  CommandLine line;
  const std::string& first = args.front();
  if (first == "--help") {
    // Help and version do not look at the arguments after them, so "--help --nonsense" still gives
    // the help.
    line.mode = CommandLine::Mode::Help;
  } else if (first == "--version") {
    line.mode = CommandLine::Mode::Version;
  } else if (first == "--find") {
    return ParseFind(args);
  } else if (first == "--list") {
    return ParseList(args);
  } else if (first == "--duplicates") {
    return ParseDuplicates(args);
  } else if (first == "--csv") {
    // The swapped order gets its own message, because --csv is a command when it comes first but
    // an option of --duplicates when it comes second.
    if (args.size() > 1 && args[1] == "--duplicates") return Error("--csv goes after --duplicates");
    if (args.size() > 1) return Error("--csv takes nothing after it: '" + args[1] + "'");
    lookup::LookupRequest request;
    request.kind = lookup::LookupKind::Csv;
    return Lookup(std::move(request));
  } else if (first == "--add") {
    return ParseAdd(args);
  } else if (first == "--by-disk" || first == "--by-file") {
    // These are known options in the wrong place, so the message says where they belong instead of
    // calling them unknown.
    return Error(first + " goes after --list");
  } else if (LooksLikeOption(first)) {
    return Unknown(first);
  }
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  // The screen's switch, or any other first parameter that is no option: the screen.
  if (args.empty() || !LooksLikeOption(args.front())) return {};
  // Works on a copy, since TakeCatalogue rewrites the list and the caller's arguments are const.
  std::vector<std::string> rest = args;
  std::optional<std::string> catalogue;
  if (std::string error = TakeCatalogue(rest, catalogue); !error.empty()) return Error(error);
  // The screen keeps its catalogue in the directory it runs in.
  if (rest.empty() || !LooksLikeOption(rest.front())) {
    return Error(
        "--catalogue goes with --find, --list, --csv, --duplicates or --add; the screen "
        "program keeps its catalogue in the current directory");
  }
  CommandLine line = ParseCommand(rest);
  // Set on every result of ParseCommand, errors and help included; it stays empty when the option
  // was not given.
  line.catalogue = std::move(catalogue);
  return line;
}

// Ends in a newline, as do the help and version texts, so it can be printed as it is.
std::string UsageHint() {
  return "Try 'katalox --help' for the switches and commands.\n";
}

// One string built from adjacent literals, so each line needs its own \n. The options named here
// are matched by hand in the parsers above: a change to one has to be made in the other too.
std::string UsageText() {
  return "Usage: katalox [/m | /e]\n"
         "       katalox --find TEXT... [--catalogue FILE]\n"
         "       katalox --list [--by-disk | --by-file] [--catalogue FILE]\n"
         "       katalox --csv [--catalogue FILE]\n"
         "       katalox --duplicates [--csv] [--catalogue FILE]\n"
         "       katalox --add [--label] [--comment TEXT] [--catalogue FILE] IMAGE|DIR...\n"
         "       katalox --add --folder [--catalogue FILE] DIR...\n"
         "       katalox --help | --version\n"
         "\n"
         "A full-screen catalogue of the files on your diskettes and disk images.\n"
         "\n"
         "  /m, /M   keep the 25-line screen\n"
         "  /e, /E   use the 43-line screen; until the terminal has 43 rows, katalox says\n"
         "           how many it needs\n"
         "Without a switch katalox takes 43 or 50 lines when the terminal has that many\n"
         "rows, and M on the main menu switches between that and 25 lines.\n"
         "\n"
         "Looking things up in VQMkx.dbs without the screen (nothing is written):\n"
         "  --find TEXT...  the entries whose file name, listing, volume label or comment\n"
         "                  hold every TEXT, in either case (-- before a TEXT that\n"
         "                  begins with -)\n"
         "  --list          every entry, in catalogue order; with --by-disk or --by-file\n"
         "                  in the order of the Sort command\n"
         "  --csv           the whole catalogue as CSV, for spreadsheets\n"
         "  --duplicates    the files on more than one disk (same name, extension and\n"
         "                  size): a block for each, its name and size, then a line for\n"
         "                  each copy: disk number, volume label, date; with --csv, the\n"
         "                  copies as CSV rows, one file after another\n"
         "  --catalogue FILE  read FILE (a relative one from the current directory)\n"
         "                  in place of VQMkx.dbs in the current directory\n"
         "They exit 0 when they printed, 1 when --find or --duplicates found nothing,\n"
         "2 on an error.\n"
         "\n"
         "Adding disk images to VQMkx.dbs without the screen:\n"
         "  --add IMAGE|DIR...  each FAT, archival or CD-ROM image one new disk, every file\n"
         "                  on it one entry, as the screen adds them; a DIR is searched\n"
         "                  for the images in it and its folders\n"
         "  --label         write the disk number as the volume label of each FAT image\n"
         "  --comment TEXT  the comment of every entry, in place of the image's name\n"
         "  --folder        each DIR itself is one disk\n"
         "  --catalogue FILE  add to FILE, with the dks.cfg beside it\n"
         "It exits 0 when every image was added, 1 when some were not, 2 when nothing\n"
         "could be saved.\n"
         "\n"
         "Files kept in the current directory:\n"
         "  VQMkx.dbs   the catalogue\n"
         "  vqmkx.old   the catalogue as it was before the last save\n"
         "  dks.cfg     the settings (written with defaults when missing)\n"
         "\n"
         "Drive letters, printer, mouse, palette and ENTRIES (the most entries, 10000 to\n"
         "99999; 10000 without it) are set in devices.cfg, looked for in\n"
         "the current directory, then in $XDG_CONFIG_HOME/katalox/ (~/.config/katalox/).\n"
         "\n"
         "Exit status:\n"
         "  0    normal exit\n"
         "  1    out of memory: the catalogue file holds more entries than ENTRIES in\n"
         "       devices.cfg allows (10000 without it)\n"
         "  2    the catalogue VQMkx.dbs cannot be read or created, or an option is\n"
         "       not known\n"
         "  3    dks.cfg cannot be read or used\n"
         "  4    devices.cfg cannot be read or used\n"
         "  5    there is no terminal, or it cannot be used\n"
         "  6    the current directory has been deleted\n"
         "  7    the catalogue is in use by another katalox\n"
         "  70   an internal error\n"
         "  129  the terminal went away\n";
}

std::string VersionText() {
  return std::string("katalox ") + kVersion + "\n";
}

}  // namespace katalox
