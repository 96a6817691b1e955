// The rows of tintorama's command and option tables.
#include "host/cli/command_table.h"

#include <charconv>

#include "host/cli/command_about.h"
#include "host/cli/command_export.h"
#include "host/cli/command_import.h"
#include "host/cli/command_modules.h"
#include "host/cli/command_view.h"
#include "host/cli/output_format.h"
#include "host/svg/stroke_mode.h"

namespace tintorama {

namespace {

// Holds the command line's rules as two constant tables, one row per meaning of an option and one
// per command, with the store functions and lookups that go with them. The parser first looks an
// option up without a command, which yields the first row of its name, and once the command is
// known looks it up again to run that row's store function. A store function fills a CommandLine
// field and returns true, or sets the error and returns false, which ends an ordinary parse. The
// help texts are built from the same rows in table order.
constexpr int MAXIMUM_JOBS = 256;
// The --size row's help text repeats this limit as a literal, so the two have to change together.
constexpr int MAXIMUM_SIZE = 20000;
// StoreLineWidth's message spells out the 100, unlike StoreNumber's, which prints the maximum it
// was passed.
constexpr double MAXIMUM_LINE_WIDTH = 100;  // points

// A value option given once, not empty.
bool StoreText(std::optional<std::string>* target, const OptionValue& option, std::string* error) {
    // A repeat is refused instead of replacing the value: with "-o a.eps -o b.eps" the target
    // keeps a.eps and the parse ends with an error.
    if (target->has_value()) {
        *error = "option " + option.shownAs + " given twice";
        return false;
    }
    // "--output=" reaches this point with an empty text. Refusing it means that an optional filled
    // here never holds an empty string.
    if (option.text.empty()) {
        *error = "option " + option.shownAs + " needs a value that is not empty";
        return false;
    }
    *target = option.text;
    return true;
}

// The same for an option kept as a plain string, empty when not given.
bool StoreText(std::string* target, const OptionValue& option, std::string* error) {
    std::optional<std::string> text;
    // Emptiness stands for "not given", so a filled target is passed on as a set optional and the
    // other overload reports the repeat. This works because that overload refuses empty values.
    // When --version is asked for, the parser ignores the failure and the first directory or file
    // stays in force.
    if (!target->empty()) text = *target;
    if (!StoreText(&text, option, error)) return false;
    *target = *text;
    return true;
}

// Accepts whole numbers from 1 to maximum and writes the target only on success. There is no check
// for repeats: "--jobs 2 --jobs 8" leaves 8.
bool StoreNumber(int* target, int maximum, const OptionValue& option, std::string* error) {
    const char* first = option.text.data();
    const char* last = first + option.text.size();
    int value = 0;
    // from_chars skips no blanks, takes no plus sign and ignores the locale. It stops at the first
    // character that does not fit, so "12x" gives 12 with end before last and is refused. An empty
    // text or a number too large for int is reported through failure, while "-3" parses and then
    // falls below 1.
    auto [end, failure] = std::from_chars(first, last, value);
    if (failure != std::errc{} || end != last || value < 1 || value > maximum) {
        *error = "option " + option.shownAs + " needs a whole number from 1 to " + std::to_string(maximum) +
                 ", not \"" + option.text + "\"";
        return false;
    }
    *target = value;
    return true;
}

// Serves the output rows of export, view and import alike. A "-" is stored as plain text; its
// meaning as standard output is left to the code that reads the field.
bool StoreOutput(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreText(&line->output, option, error);
}
bool StoreOutputDir(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreText(&line->outputDir, option, error);
}
bool StorePreview(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreText(&line->preview, option, error);
}
bool StoreName(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreText(&line->name, option, error);
}
bool StoreResolution(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreText(&line->resolution, option, error);
}
// The field is a plain string, so this call and StoreModule's take the second StoreText overload.
bool StorePlugins(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreText(&line->plugins, option, error);
}
bool StoreModule(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreText(&line->module, option, error);
}
bool StoreJobs(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreNumber(&line->jobs, MAXIMUM_JOBS, option, error);
}
// Because 0 is refused, a size of 0 in the CommandLine can only mean that the option was not
// given.
bool StoreSize(CommandLine* line, const OptionValue& option, std::string* error) {
    return StoreNumber(&line->size, MAXIMUM_SIZE, option, error);
}
// The text is stored before it is checked, so after a refusal the field still holds the unknown
// mode. The parser returns at once with the error set, and callers have to look at the error
// before using the field.
bool StoreStrokes(CommandLine* line, const OptionValue& option, std::string* error) {
    if (!StoreText(&line->strokes, option, error)) return false;
    if (host::svg::StrokeModeNamed(*line->strokes)) return true;
    *error = "option " + option.shownAs + " takes centre, outline or none, not \"" + option.text + "\"";
    return false;
}
// CheckCombinations dereferences ParseOutputFormat's result for this field without testing it.
// That is valid only because a text that does not parse ends the parse here.
bool StoreFormat(CommandLine* line, const OptionValue& option, std::string* error) {
    if (!StoreText(&line->format, option, error)) return false;
    if (ParseOutputFormat(*line->format)) return true;
    *error = "option " + option.shownAs + " takes eps, pdf, svg or png, not \"" + option.text + "\"";
    return false;
}
// view makes the other formats only: an EPS file is what it reads.
bool StoreViewFormat(CommandLine* line, const OptionValue& option, std::string* error) {
    if (!StoreText(&line->format, option, error)) return false;
    // "eps" parses too and passes this test. CheckCombinations turns it away for view afterwards,
    // with a message that explains why.
    if (ParseOutputFormat(*line->format)) return true;
    *error = "option " + option.shownAs + " takes pdf, svg or png, not \"" + option.text + "\"";
    return false;
}
bool StoreLineWidth(CommandLine* line, const OptionValue& option, std::string* error) {
    // The optional itself records whether the width was given, so no number has to be reserved for
    // "not given".
    if (line->lineWidth) {
        *error = "option " + option.shownAs + " given twice";
        return false;
    }
    double value = 0;
    const char* first = option.text.data();
    const char* last = first + option.text.size();
    // The fixed format allows no exponent: "1e2" stops at the e and fails the test that everything
    // was read, while "0.5" is read whole.
    auto [end, failure] = std::from_chars(first, last, value, std::chars_format::fixed);
    // Written as !(value > 0) so that "nan", which from_chars can read, is refused as well; value
    // <= 0 would let it through. An infinity fails the upper limit, and exactly 100 is accepted.
    if (failure != std::errc{} || end != last || !(value > 0) || value > MAXIMUM_LINE_WIDTH) {
        *error = "option " + option.shownAs + " needs a width in points, more than 0 and at most 100, not \"" +
                 option.text + "\"";
        return false;
    }
    // Stored only after the checks, so a refused width leaves the field unset.
    line->lineWidth = value;
    return true;
}
// The assignment's own value is true, so one expression sets the flag and reports success. Giving
// such a flag twice is harmless, here and in the functions below.
bool StoreFill(CommandLine* line, const OptionValue&, std::string*) { return line->fill = true; }
bool StoreYes(CommandLine* line, const OptionValue&, std::string*) { return line->yes = true; }
bool StoreBatch(CommandLine* line, const OptionValue&, std::string*) { return line->batch = true; }
bool StoreLog(CommandLine* line, const OptionValue&, std::string*) { return line->log = true; }
bool StoreVerbose(CommandLine* line, const OptionValue&, std::string*) { return line->verbose = true; }
bool StoreQuiet(CommandLine* line, const OptionValue&, std::string*) { return line->quiet = true; }
bool StoreProgress(CommandLine* line, const OptionValue&, std::string*) { return line->progress = true; }

// An option whose meaning or help differs by command has several rows with separate command sets.
// Only the first row of a name is made known to getopt_long, so rows sharing a name must agree on
// the letter and on whether a value is taken. For "view -o x.png" the parser first gets export's
// output row, then finds view's by name. A null store means the parser handles the option itself,
// as with help and version. Line feeds in a help text are followed by the indent when printed, so
// the rows carry none.
constexpr OptionDefinition OPTIONS[] = {
    {"help", 'h', nullptr, FOR_EVERY_COMMAND, nullptr, "this help"},
    {"version", 'V', nullptr, FOR_EVERY_COMMAND, nullptr, "the program's version and the module it finds"},
    {"output", 'o', "FILE", FOR_EXPORT, StoreOutput,
     "save to FILE without asking (one DOCUMENT only);\n- writes the file to standard output"},
    {"output", 'o', "FILE", FOR_VIEW, StoreOutput,
     "the file made (default: FILE.eps with the format's\nextension in place of its own; -: standard output)"},
    {"output", 'o', "DOC.json", FOR_IMPORT, StoreOutput, "the document's file (default, or -: standard output)"},
    {"output-dir", 0, "DIR", FOR_EXPORT, StoreOutputDir, "save each file under its proposed name in DIR"},
    {"yes", 'y', nullptr, FOR_EXPORT, StoreYes, "replace an existing file"},
    {"jobs", 'j', "N", FOR_EXPORT, StoreJobs, "run up to N exports at once, each in its own process"},
    {"preview", 0, "FILE", FOR_EXPORT, StorePreview, "render the exported file to the PNG picture FILE"},
    {"format", 0, "FORMAT", FOR_EXPORT, StoreFormat,
     "eps, pdf, svg or png (default: by the --output name's\nextension; eps for any other): the module writes its\n"
     "EPS, and the others are made from that file"},
    {"format", 0, "FORMAT", FOR_VIEW, StoreViewFormat,
     "png, pdf or svg (default: by the --output name's\nextension; png for any other)"},
    {"line-width", 0, "W", FOR_EXPORT | FOR_VIEW, StoreLineWidth,
     "pdf, svg, png: the outlines' width in points (default 1,\nas the file sets)"},
    {"fill", 0, nullptr, FOR_EXPORT | FOR_VIEW, StoreFill, "pdf, svg, png: the paths filled (nonzero), not outlined"},
    {"size", 0, "PIXELS", FOR_VIEW, StoreSize, "png: the picture's longer side in pixels (1 to 20000)"},
    {"strokes", 0, "MODE", FOR_IMPORT, StoreStrokes,
     "centre (default): a stroke is its pen path, the line\nit is drawn along; outline: the outline of the area\n"
     "it paints; none: strokes are left out"},
    {"strokes", 0, "MODE", FOR_EXPORT, StoreStrokes, "a drawing's strokes: centre (default), outline or none,\nas for import"},
    {"resolution", 0, "R", FOR_IMPORT, StoreResolution,
     "the document's pixels per inch (default 96, the CSS\npixel, so that sizes in mm, in or pt are kept)"},
    {"resolution", 0, "R", FOR_EXPORT, StoreResolution, "a drawing's pixels per inch (default 96)"},
    {"name", 0, "NAME", FOR_IMPORT, StoreName, "the document's name (default: the drawing's file name)"},
    {"quiet", 'q', nullptr, FOR_EXPORT | FOR_VIEW | FOR_IMPORT, StoreQuiet,
     "print nothing when all goes well (warnings and failures\nare still told)"},
    {"quiet", 'q', nullptr, FOR_MODULES, StoreQuiet, "list nothing: the status says whether a module is found"},
    {"quiet", 'q', nullptr, FOR_ABOUT, StoreQuiet, "print no box in batch (it is answered unseen)"},
    {"verbose", 'v', nullptr, FOR_EXPORT | FOR_ABOUT, StoreVerbose, "print the dialogs and boxes of a batch run"},
    {"verbose", 'v', nullptr, FOR_VIEW, StoreVerbose, "tell the file's size and the resolution of the picture"},
    {"verbose", 'v', nullptr, FOR_IMPORT, StoreVerbose, "tell the document's size and resolution"},
    {"verbose", 'v', nullptr, FOR_MODULES, StoreVerbose, "tell where the modules were looked for"},
    {"progress", 0, nullptr, FOR_EXPORT, StoreProgress, "show progress as plain lines where there is no terminal"},
    {"batch", 0, nullptr, FOR_EXPORT, StoreBatch, "answer the module's dialogs without a terminal"},
    {"batch", 0, nullptr, FOR_ABOUT, StoreBatch, "print the box instead of drawing it"},
    {"log", 0, nullptr, FOR_EXPORT | FOR_ABOUT, StoreLog,
     "print the host's log of selector calls and callbacks"},
    {"plugins", 0, "DIR", FOR_MODULES | FOR_ABOUT | FOR_EXPORT, StorePlugins,
     "where to look for modules (default: the plug-in\ndirectory beside the program)"},
    {"module", 0, "FILE", FOR_ABOUT | FOR_EXPORT, StoreModule,
     "the module to load (default: the first one found)"},
};

// The two numbers are the fewest and the most operands after the command's name; -1 sets no upper
// limit. "view a.eps b.eps" has 2 where 1 is the most, so the parser names b.eps as unexpected.
// The operand and closing texts are "" when there is nothing to say, never null, because their
// first character is read. UsageText fits each name into 10 columns, so a name of 10 or more would
// touch its summary or lose its end.
constexpr CommandEntry COMMANDS[] = {
    {Command::Modules, "modules", "", 0, 0, "list the export modules of the plug-in directory",
     "Lists every export module of the plug-in directory: its file, its name and\n"
     "description, and the menu text the host shows.\n",
     "", RunModulesCommand},
    {Command::About, "about", "", 0, 0, "show the module's about box",
     "Shows the module's about box: at a terminal, drawn there (Enter closes it);\n"
     "otherwise printed on standard error.\n",
     "", RunAboutCommand},
    {Command::Export, "export", "DOCUMENT...", 1, -1,
     "export the paths of each DOCUMENT (a JSON document or an SVG drawing; -: standard input)",
     "Exports the pen paths of each DOCUMENT into an EPS file. At a terminal the\n"
     "module's save dialog asks for the name; otherwise (or with --batch) the name\n"
     "the module proposes is taken in the current directory. Escape during the\n"
     "export stops it: nothing is written, an existing file is left as it was.\n"
     "Documents of one run that would be saved to the same file are refused\n"
     "before anything is written.\n",
     "A document is a JSON file of the host's own format: see \"man tintorama\"\n"
     "(DOCUMENTS) or the README's \"Documents\"; an SVG drawing is imported on the\n"
     "way, as \"tintorama import\" does.\n",
     RunExportCommand},
    {Command::View, "view", "FILE.eps", 1, 1,
     "render an exported file to a PNG picture, or make a PDF or SVG file of it",
     "Renders an exported file (-: standard input) to a PNG picture through\n"
     "Ghostscript and the viewer procedure set, at the file's own size at 144\n"
     "pixels an inch (at most 4096 pixels on the longer side unless --size says\n"
     "otherwise); or writes it as a PDF page or an SVG drawing of its bounding\n"
     "box (these read the file as the module writes it and run no PostScript).\n",
     "", RunViewCommand},
    {Command::Import, "import", "FILE.svg|FILE.eps", 1, 1,
     "turn an SVG drawing's outlines and strokes, or an exported EPS file, into a JSON document",
     "Turns an SVG drawing's filled outlines and strokes (-: a drawing on standard\n"
     "input) into a JSON document of the host's format, checked as every document\n"
     "is, on standard output or in a file written in one step. (export also reads\n"
     "a drawing, imported on the way.) An EPS file (told by its first bytes, %!)\n"
     "that the module wrote is read back into the document it came from, at\n"
     "--resolution (default 72 for these, a pixel a point): its export is the\n"
     "same file. Any other EPS file is refused with its line.\n",
     "", RunImportCommand},
};

}  // namespace

// The span views the static table, so row addresses and positions stay valid for the whole run.
// The parser depends on both: it compares row addresses to find the first row of a name, and it
// builds getopt_long codes from positions. The output-dir row stands at position 5, so its code is
// 256 + 5 = 261.
std::span<const OptionDefinition> Options() { return OPTIONS; }

// The name has to match in full, since getopt_long has already resolved abbreviations.
// Command::None accepts the first row of the name; another command gets the first row that
// includes it, so "output" with Import passes over the export and view rows. A null result for a
// known name, such as "jobs" with View, is how the parser learns that an option does not apply.
const OptionDefinition* FindOption(const std::string& name, Command command) {
    for (const OptionDefinition& option : OPTIONS) {
        if (name != option.name) continue;
        if (command == Command::None || (option.commands & ForCommand(command)) != 0) return &option;
    }
    return nullptr;
}

const OptionDefinition* FindOption(char letter, Command command) {
    for (const OptionDefinition& option : OPTIONS) {
        // Rows without a short form hold 0 as their letter. Without the first test, a search for 0
        // would return the output-dir row.
        if (letter == 0 || letter != option.letter) continue;
        if (command == Command::None || (option.commands & ForCommand(command)) != 0) return &option;
    }
    return nullptr;
}

// Table order is the order of the usage lines and of the summaries in the general help.
std::span<const CommandEntry> Commands() { return COMMANDS; }

// Commands are matched exactly, with no abbreviations and with case counting: "exp" and "Export"
// both give null, and the parser then proposes the nearest name.
const CommandEntry* FindCommand(const std::string& name) {
    for (const CommandEntry& entry : COMMANDS) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// None, Help and Version have no row and give null. The help and usage functions take that as the
// request for their general text, so adding a row for one of them would change what they print.
const CommandEntry* FindCommand(Command command) {
    for (const CommandEntry& entry : COMMANDS) {
        if (command == entry.command) return &entry;
    }
    return nullptr;
}

}  // namespace tintorama
