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
         OPTION_PROGRESS | OPTION_OUTPUT_DIR | OPTION_JOBS | OPTION_PREVIEW | OPTION_FORMAT | OPTION_LINE_WIDTH |
         OPTION_FILL,
     "export the paths of each DOCUMENT (a JSON document or an SVG drawing; -: standard input)",
     "Exports the pen paths of each DOCUMENT into an EPS file. At a terminal the\n"
     "module's save dialog asks for the name; otherwise (or with --batch) the name\n"
     "the module proposes is taken in the current directory. Escape during the\n"
     "export stops it: nothing is written, an existing file is left as it was.\n"
     "\n"
     "  -o, --output FILE      save to FILE without asking (one DOCUMENT only);\n"
     "                         - writes the file to standard output\n"
     "      --format FORMAT    eps, pdf, svg or png (default: by the --output name's\n"
     "                         extension; eps for any other): the module writes\n"
     "                         its EPS, and the others are made from that file\n"
     "      --line-width W     pdf, svg, png: the outlines' width in points\n"
     "                         (default 1, as the file sets)\n"
     "      --fill             pdf, svg, png: the paths filled (nonzero), not outlined\n"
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
     "\n"
     "A document is a JSON file of the host's own format: see \"man tintorama\"\n"
     "(DOCUMENTS) or the README's \"Documents\"; an SVG drawing is imported on the\n"
     "way, as \"tintorama import\" does.\n",
     RunExportCommand},
    {Command::View, "view", "FILE.eps", 1, 1, OPTION_OUTPUT | OPTION_SIZE | OPTION_FORMAT | OPTION_LINE_WIDTH | OPTION_FILL,
     "render an exported file to a PNG picture, or make a PDF or SVG file of it",
     "Renders an exported file to a PNG picture through Ghostscript and the viewer\n"
     "procedure set, at the file's own size at 144 pixels an inch; or writes it as\n"
     "a PDF page or an SVG drawing of its bounding box (these read the file as the\n"
     "module writes it, and run no PostScript).\n"
     "\n"
     "  -o, --output FILE      the file made (default: FILE.eps with the format's\n"
     "                         extension in place of its own); - : standard output\n"
     "      --format FORMAT    png, pdf or svg (default: by the --output name's\n"
     "                         extension; png for any other)\n"
     "      --line-width W     the outlines' width in points (default 1, as the\n"
     "                         file sets)\n"
     "      --fill             the paths filled (nonzero), not outlined\n"
     "      --size PIXELS      png: the picture's longer side in pixels (1 to 20000)\n",
     RunViewCommand},
    {Command::Import, "import", "FILE.svg|FILE.eps", 1, 1, OPTION_OUTPUT | OPTION_NAME | OPTION_RESOLUTION,
     "turn an SVG drawing's filled outlines, or an exported EPS file, into a JSON document",
     "Turns an SVG drawing's filled outlines into a JSON document of the host's\n"
     "format, checked as every document is, on standard output or in a file\n"
     "written in one step. (export also reads a drawing, imported on the way.)\n"
     "An EPS file the module wrote (told by its first line) is read back into the\n"
     "document it came from: its export is the same file.\n"
     "\n"
     "  -o, --output DOC.json  the document's file (default, or -: standard output)\n"
     "      --resolution R     the document's pixels per inch (default 72: a pixel\n"
     "                         is a point)\n"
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
