// The rows of tintorama's command table.
#include "host/cli/command_table.h"

#include "host/cli/commands.h"

namespace tintorama {

namespace {

constexpr unsigned MODULE_OPTIONS = OPTION_PLUGINS | OPTION_MODULE;

constexpr CommandEntry COMMANDS[] = {
    {Command::Modules, "modules", "", 0, 0, OPTION_PLUGINS, "list the export modules of the plug-in directory",
     "Lists every export module of the plug-in directory: its file, its name and\n"
     "description, and the menu text the host shows.\n"
     "\n"
     "      --plugins DIR    where to look for modules (default: the plug-in\n"
     "                       directory beside the program)\n",
     RunModulesCommand},
    {Command::About, "about", "", 0, 0, MODULE_OPTIONS | OPTION_BATCH | OPTION_LOG, "show the module's about box",
     "Shows the module's about box: at a terminal, drawn there (Enter closes it);\n"
     "otherwise printed on standard error.\n"
     "\n"
     "      --batch          print the box instead of drawing it\n"
     "      --log            print the host's log on standard error\n"
     "      --plugins DIR    where to look for modules\n"
     "      --module FILE    the module to load (default: the first one found)\n",
     RunAboutCommand},
    {Command::Export, "export", "DOCUMENT...", 1, -1,
     MODULE_OPTIONS | OPTION_BATCH | OPTION_LOG | OPTION_OUTPUT | OPTION_YES | OPTION_VERBOSE | OPTION_QUIET |
         OPTION_PROGRESS | OPTION_OUTPUT_DIR | OPTION_JOBS | OPTION_PREVIEW | OPTION_RESOLUTION | OPTION_STROKES,
     "export the paths of each DOCUMENT (a JSON document or an SVG drawing; -: standard input)",
     "Exports the pen paths of each DOCUMENT into an EPS file. At a terminal the\n"
     "module's save dialog asks for the name; otherwise (or with --batch) the name\n"
     "the module proposes is taken in the current directory. Escape during the\n"
     "export stops it: nothing is written, an existing file is left as it was.\n"
     "\n"
     "  -o, --output FILE      save to FILE without asking (one DOCUMENT only);\n"
     "                         - writes the file to standard output\n"
     "      --output-dir DIR   save each file under its proposed name in DIR\n"
     "  -y, --yes              replace an existing file\n"
     "  -j, --jobs N           run up to N exports at once, each in its own process\n"
     "      --preview FILE     render the exported file to the PNG picture FILE\n"
     "  -q, --quiet            print nothing when all goes well\n"
     "  -v, --verbose          print the dialogs and boxes of a batch run\n"
     "      --progress         show progress as plain lines where there is no terminal\n"
     "      --batch            answer the module's dialogs without a terminal\n"
     "      --log              print the host's log of selector calls and callbacks\n"
     "      --plugins DIR      where to look for modules\n"
     "      --module FILE      the module to load (default: the first one found)\n"
     "      --strokes MODE     a drawing's strokes: centre (default), outline or none,\n"
     "                         as for import\n"
     "      --resolution R     a drawing's pixels per inch (default 96)\n"
     "\n"
     "A document is a JSON file of the host's own format: see \"man tintorama\"\n"
     "(DOCUMENTS) or the README's \"Documents\"; an SVG drawing is imported on the\n"
     "way, as \"tintorama import\" does.\n",
     RunExportCommand},
    {Command::View, "view", "FILE.eps", 1, 1, OPTION_OUTPUT | OPTION_SIZE,
     "render an exported file to a PNG picture with Ghostscript",
     "Renders an exported file to a PNG picture through Ghostscript and the viewer\n"
     "procedure set, at the file's own size at 144 pixels an inch.\n"
     "\n"
     "  -o, --output FILE      the picture (default: FILE.eps with .png in place\n"
     "                         of its extension)\n"
     "      --size PIXELS      the picture's longer side in pixels (1 to 20000)\n",
     RunViewCommand},
    {Command::Import, "import", "FILE.svg", 1, 1, OPTION_OUTPUT | OPTION_NAME | OPTION_RESOLUTION | OPTION_STROKES,
     "turn an SVG drawing's outlines and strokes into a JSON document",
     "Turns an SVG drawing's filled outlines and strokes into a JSON document of\n"
     "the host's format, checked as every document is, on standard output or in a\n"
     "file written in one step. (export also reads a drawing, imported on the way.)\n"
     "\n"
     "  -o, --output DOC.json  the document's file (default, or -: standard output)\n"
     "      --strokes MODE     centre (default): a stroke is its pen path, the line\n"
     "                         it is drawn along; outline: the outline of the area\n"
     "                         it paints; none: strokes are left out\n"
     "      --resolution R     the document's pixels per inch (default 96, the CSS\n"
     "                         pixel, so that sizes in mm, in or pt are kept)\n"
     "      --name NAME        the document's name (default: the drawing's file name)\n",
     RunImportCommand},
};

}  // namespace

std::span<const CommandEntry> Commands() { return COMMANDS; }

const CommandEntry* FindCommand(const std::string& name) {
    for (const CommandEntry& entry : COMMANDS) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

const CommandEntry* FindCommand(Command command) {
    for (const CommandEntry& entry : COMMANDS) {
        if (command == entry.command) return &entry;
    }
    return nullptr;
}

}  // namespace tintorama
