// velkaro-textgen: turns the data files of text tables and bundle strings into C++ sources.
//
//   velkaro-textgen table --class NAME --namespace NS --base-name BASE --header-include PATH
//                         --header OUT.h --source OUT.cpp [--check-placeholders] DATA.tsv
//   velkaro-textgen strings --table NAME [--one-object-placeholder] --source OUT.cpp
//                           LANGUAGE=FILE...

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/i18n/StringsFileSource.h"
#include "platform/i18n/TextTableSource.h"

namespace {

using platform::i18n::StringsFileSource;
using platform::i18n::StringsLanguage;
using platform::i18n::TextTableNames;
using platform::i18n::TextTableSource;

// The command line after the mode: options are keyed by their name without the dashes, flags keep
// theirs, and files stay in the order given.
struct Arguments {
  std::map<std::string, std::string> options;
  std::vector<std::string> flags;
  std::vector<std::string> files;
};

// Sorts the words into the three groups: "--class Texts a.tsv" gives options["class"] = "Texts"
// and files = {"a.tsv"}.
Arguments ReadArguments(int argc, char** argv) {
  Arguments arguments;
  // Starts at 2 because argv[0] is the program and argv[1] the mode, which main has read.
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    // Tested before the general "--" case, which would take the next word as the flag's value.
    if (argument == "--one-object-placeholder" || argument == "--check-placeholders") {
      arguments.flags.push_back(argument);
    } else if (argument.starts_with("--")) {
      if (i + 1 >= argc) throw platform::core::ArgumentError(argument + " needs a value.");
      // The word after an option is its value whatever it looks like, and an option given twice
      // keeps the last value.
      arguments.options[argument.substr(2)] = argv[++i];
    } else {
      arguments.files.push_back(argument);
    }
  }
  return arguments;
}

// The reference points into the map of the arguments, so it is valid only while they live. The
// error names the option as the user would type it.
const std::string& Required(const Arguments& arguments, const std::string& name) {
  const auto found = arguments.options.find(name);
  if (found == arguments.options.end()) throw platform::core::ArgumentMissingError("--" + name);
  return found->second;
}

// Binary mode keeps the bytes and line ends as they are. An empty file gives an empty string: only
// the string stream's state fails then, and that is not tested.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw platform::core::ArgumentError("Cannot read " + path + ".");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes only when the content changed, so dependants are not rebuilt for nothing.
void WriteFile(const std::string& path, const std::string& content) {
  {
    // The inner scope closes this stream before the same path is opened for writing. A file that
    // cannot be opened, such as one not generated yet, counts as changed.
    std::ifstream in(path, std::ios::binary);
    std::stringstream old;
    if (in) {
      old << in.rdbuf();
      if (old.str() == content) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw platform::core::ArgumentError("Cannot write " + path + ".");
}

// Parses the one data file, optionally checks its placeholders, then writes the header and the
// source. A parse error or a failed check throws before the first write, so the earlier outputs
// stay as they were.
void GenerateTable(const Arguments& arguments) {
  if (arguments.files.size() != 1) throw platform::core::ArgumentError("One data file expected.");
  TextTableSource table;
  try {
    table = TextTableSource::Parse(ReadFile(arguments.files[0]));
  } catch (const platform::core::FormatError& error) {
    // The parser sees only text and cannot know the file, so its name is put in front of the
    // message here.
    throw platform::core::FormatError(arguments.files[0] + ": " + error.Message());
  }
  if (!arguments.flags.empty()) {
    const std::vector<std::string> mismatches = table.PlaceholderMismatches();
    // Reports every mismatch before giving up, so one run shows all the texts to correct.
    for (const std::string& mismatch : mismatches) {
      std::fprintf(stderr, "%s: the placeholders of %s differ from the neutral text's.\n",
                   arguments.files[0].c_str(), mismatch.c_str());
    }
    if (!mismatches.empty()) throw platform::core::FormatError("Placeholder check failed.");
  }
  const TextTableNames names{Required(arguments, "class"), Required(arguments, "namespace"),
                             Required(arguments, "base-name"),
                             Required(arguments, "header-include")};
  WriteFile(Required(arguments, "header"), GenerateTextTableHeader(table, names));
  WriteFile(Required(arguments, "source"), GenerateTextTableSource(table, names));
}

// Reads each language's strings file, gathers the languages in command-line order and writes one
// source for all of them.
void GenerateStrings(const Arguments& arguments) {
  const bool onePlaceholder = !arguments.flags.empty();
  std::vector<StringsLanguage> languages;
  // Collected over all files rather than thrown at once, so a single run lists the bad texts of
  // every language. A malformed file still stops the run immediately.
  bool failed = false;
  for (const std::string& file : arguments.files) {
    // The first '=' separates, so "de=a=b.strings" is language "de" with the path "a=b.strings".
    // An '=' at position 0 would leave the language empty and is refused.
    const std::size_t equals = file.find('=');
    if (equals == std::string::npos || equals == 0) {
      throw platform::core::ArgumentError("Expected LANGUAGE=FILE, not " + file + ".");
    }
    const std::string path = file.substr(equals + 1);
    StringsLanguage language{file.substr(0, equals), {}};
    try {
      language.Strings = StringsFileSource::Parse(ReadFile(path));
    } catch (const platform::core::FormatError& error) {
      throw platform::core::FormatError(path + ": " + error.Message());
    }
    if (onePlaceholder) {
      for (const std::string& key : language.Strings.KeysWithoutOnePlaceholder()) {
        std::fprintf(stderr, "%s: the text of %s must hold exactly one %%@.\n", path.c_str(),
                     key.c_str());
        failed = true;
      }
    }
    // Moved only after the placeholder check, which still needs the strings.
    languages.push_back(std::move(language));
  }
  // Comes before the write, so a failed check leaves the earlier source in place.
  if (failed) throw platform::core::FormatError("Placeholder check failed.");
  WriteFile(Required(arguments, "source"),
            GenerateStringsSource(Required(arguments, "table"), languages));
}

}  // namespace

// Exit code 0 means the sources are up to date. An error from any step below arrives here as an
// exception and becomes one message and exit code 1, which stops a build that runs the tool.
int main(int argc, char** argv) {
  try {
    if (argc < 2) throw platform::core::ArgumentError("Usage: velkaro-textgen table|strings ...");
    const std::string mode = argv[1];
    const Arguments arguments = ReadArguments(argc, argv);
    if (mode == "table") {
      GenerateTable(arguments);
    } else if (mode == "strings") {
      GenerateStrings(arguments);
    } else {
      throw platform::core::ArgumentError("Unknown mode " + mode + ".");
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velkaro-textgen: %s\n", error.what());
    return 1;
  }
}
