// Resources: the option catalogue (every option a command can offer, with
// its name, abbreviation, environment variable, data type and help text),
// the option rows built from it, and the generated option help.
#include "resource/resrc.h"

#include <cstdio>
#include <string>

#include "console/mess.h"
#include "resource/option_codes_internal.h"
#include "util/version_internal.h"

namespace {

namespace O = qmx::opt;

// ---- Option catalogue ------------------------------------------------------

enum class Help {
    kLine,     // " %-10s  description"
    kLevel,    // one line and the list of level words
    kDomain,   // usage line, description line, domain explanation
    kRegion,   // as kDomain and the list of region names
    kObjective // usage line and description line
};

// One row of the catalogue holds the option's code, resource name, command-line abbreviation,
// environment variable, RES_ data type, the two help texts and the help layout. Several rows share
// a name and variable: the positional and keyed "command" rows both use "command" and
// "qmxcommand". Only the code tells such rows apart, so lookups go by code.
struct Code {
    int code;
    const char *name;
    const char *abbrev; // null for a positional option
    // Keyed rows carry 0 here. In the rows shown, the single file name takes position 1 and the
    // lists (commands, file names, values) take 10.
    int position;       // 1 to 10 for a positional option
    const char *env;
    // The RES_ type that RES_conv_data switches on to decide how this option's text is converted
    // and where it is written.
    int type;
    // Left column of the help. For domain and region rows it is only the flag, and help_domain
    // appends kDomainUsage to it.
    const char *usage;
    const char *desc;
    // Selects the layout in RES_help_item. Most rows use Help::kLine, while the message, domain,
    // region and objective rows print extra lines.
    Help help;
};

// The leading blank separates it from the flag, so "-pd" prints as "-pd region or
// [proj],clat,clon[,nx,ny][,dx,dy]" on a line of its own.
constexpr const char *kDomainUsage = " region or [proj],clat,clon[,nx,ny][,dx,dy]";

// clang-format off
constexpr Code kCatalogue[] = {
    {O::kBackground, "background", "bg", 0, "qmxback", RES_STRING, "-bg clr", "Background color", Help::kLine},
    {O::kBatch, "batch", "ba", 0, "qmxbatch", RES_BATCH, "-ba", "Run program in batch mode", Help::kLine},
    {O::kBullFile, "bull_file", "bf", 0, "qmxbullfile", RES_STRING, "-bf file", "Bulletin file name", Help::kLine},
    {O::kCityFile, "city_file", "cf", 0, "qmxcity", RES_STRING, "-cf file", "City database file name", Help::kLine},
    {O::kColorClabel, "color_clabel", "cocl", 0, "qmxclrclab", RES_STRING, "-cocl clr", "Fill label color", Help::kLine},
    {O::kColorCloud, "color_cloud", "cocd", 0, "qmxclrcld", RES_STRING, "-cocd clr", "Cloud cover symbol colors", Help::kLine},
    {O::kColorCmap, "color_cmap", "cocm", 0, "qmxclrcmap", RES_STRING, "-cocm clr", "Fill map color", Help::kLine},
    {O::kColorCont, "color_cont", "coco", 0, "qmxclrcont", RES_STRING, "-coco clr", "Line contour color", Help::kLine},
    {O::kColorData, "color_data", "cod", 0, "qmxclrdata", RES_STRING, "-cod clr", "Data plotting color", Help::kLine},
    {O::kColorFill, "color_fill", "cof", 0, "qmxclrfill", RES_STRING, "-cof clr[,...]", "Fill contour colors", Help::kLine},
    {O::kColorFront, "color_front", "cofr", 0, "qmxclrfront", RES_STRING, "-cofr hclr,lclr,cclr,wclr,oclr,tclr", "Front colors", Help::kLine},
    {O::kColorGrid, "color_grid", "cogr", 0, "qmxclrgrid", RES_STRING, "-cogr clr", "grid color", Help::kLine},
    {O::kColorHodo, "color_hodo", "coh", 0, "qmxclrhodo", RES_STRING, "-coh dclr,sclr,hclr", "Hodograph colors", Help::kLine},
    {O::kColorHodtxt, "color_hodtxt", "coht", 0, "qmxclrhdtxt", RES_STRING, "-coht dclr,sclr,hclr", "Hodograph text colors", Help::kLine},
    {O::kColorLabel, "color_label", "cola", 0, "qmxclrlab", RES_STRING, "-cola clr", "Line label color", Help::kLine},
    {O::kColorLine, "color_line", "coln", 0, "qmxclrln", RES_STRING, "-coln clr", "Lat-lon line color", Help::kLine},
    {O::kColorMap, "color_map", "com", 0, "qmxclrmap", RES_STRING, "-com clr", "line map color", Help::kLine},
    {O::kColorPop, "color_pop", "copp", 0, "qmxclrpop", RES_STRING, "-copp clr", "Probablilty of precipitation color", Help::kLine},
    {O::kColorSound, "color_sound", "cosd", 0, "qmxclrsnd", RES_STRING, "-cosd tclr,tdclr", "Sounding colors", Help::kLine},
    {O::kColorTable, "color_table", "ct", 0, "qmxclrtbl", RES_STRING, "-ct file", "Color table file name", Help::kLine},
    {O::kColorText, "color_text", "cot", 0, "qmxclrtext", RES_STRING, "-cot clr", "Text color", Help::kLine},
    {O::kColorTherm, "color_therm", "coth", 0, "qmxclrtherm", RES_STRING, "-coth pclr,tclr,daclr,maclr,mrclr", "Thermodynamic diagram colors", Help::kLine},
    {O::kColorThrmtxt, "color_thrmtxt", "cott", 0, "qmxclrthtxt", RES_STRING, "-cott pclr,tclr,daclr,maclr,mrclr", "Thermodynamic diagram text colors", Help::kLine},
    {O::kColorWind, "color_wind", "cowd", 0, "qmxclrwind", RES_STRING, "-cowd clr", "Wind barb colors", Help::kLine},
    {O::kColorWx, "color_wx", "cowx", 0, "qmxclrwx", RES_STRING, "-cowx clr", "Weather symbol colors", Help::kLine},
    {O::kCommandList, "command", nullptr, 10, "qmxcommand", RES_LIST, "command", "Commands to be run", Help::kLine},
    {O::kCommand, "command", "cd", 0, "qmxcommand", RES_STRING, "-cd cmd[;cmd]", "Commands to be run", Help::kLine},
    {O::kConBase, "con_base", "cb", 0, "qmxconbase", RES_FLOAT, "-cb base", "Color fill contour/vector base value", Help::kLine},
    {O::kConInterval, "con_interval", "in", 0, "qmxconint", RES_FLOAT, "-in intrvl", "Contour interval", Help::kLine},
    {O::kConPath, "con_path", "cp", 0, "qmxcon", RES_PATH, "-cp path", "Converted data path", Help::kLine},
    {O::kCurrent, "current", "cu", 0, "qmxcurrent", RES_CURRENT, "-cu [hour]", "Use current data file", Help::kLine},
    {O::kDataPath, "data_path", "dp", 0, "qmxdata", RES_PATH, "-dp path", "Raw data path", Help::kLine},
    {O::kDraw, "draw", "dr", 0, "qmxdraw", RES_DRAW, "-dr param[,...]", "Draw components: text,data,sum,map,none", Help::kLine},
    {O::kDecodeHour, "decode_hour", "dh", 0, "qmxdecode", RES_STRING, "-dh hour", "Actual hour to decode", Help::kLine},
    {O::kDevice, "device", "de", 0, "qmxdevice", RES_DEVICE, "-de dev[,name]", "Output device: d,p,q,w,m", Help::kLine},
    {O::kFileParam, "file_param", "pf", 0, "qmxfileparam", RES_FILEPARAM, "-pf param", "File parameters: use,calc,over,app", Help::kLine},
    {O::kFilePath, "file_path", "fp", 0, "qmxfile", RES_PATH, "-fp path", "File path", Help::kLine},
    {O::kFilename, "filename", nullptr, 1, "qmxfilename", RES_COPY, "file", "Input file name", Help::kLine},
    {O::kFilenameList, "filename", nullptr, 10, "qmxfilename", RES_LIST, "file [file...]", "Input file names", Help::kLine},
    {O::kFontList, "font_list", "fl", 0, "qmxfontlist", RES_STRING, "-fl list", "List of fonts to use", Help::kLine},
    {O::kForecast, "forecast", "fc", 0, "qmxforecast", RES_STRING, "-fc type", "Specific forecast product", Help::kLine},
    {O::kGeometry, "geometry", "ge", 0, "qmxgeometry", RES_STRING, "-ge wxh+x+y", "Window geometry", Help::kLine},
    {O::kGridNum, "grid_num", "gn", 0, "qmxgridnum", RES_STRING, "-gn number", "Specific grid index in file to use", Help::kLine},
    {O::kGridPath, "grid_path", "gp", 0, "qmxgrid", RES_PATH, "-gp path", "Gridded data path", Help::kLine},
    {O::kGridType, "grid_type", "gt", 0, "qmxgridtype", RES_INT, "-gt number", "Specific grid type (number) to use", Help::kLine},
    {O::kHelp, "help", "h", 0, "qmxhelp", RES_HELP, "-h", "Print this help", Help::kLine},
    {O::kHour, "hour", "ho", 0, "qmxhour", RES_HOUR, "-ho hour", "Actual hour of the file", Help::kLine},
    {O::kIcon, "icon", "ic", 0, "qmxicon", RES_BOOL, "-ic", "Open window iconified", Help::kLine},
    {O::kIdentifier, "identifier", "id", 0, "qmxident", RES_STRING, "-id ident", "Specific station identifier", Help::kLine},
    {O::kImagePath, "image_path", "ip", 0, "qmximage", RES_STRING, "-ip path", "Image file path", Help::kLine},
    {O::kInFile, "in_file", "if", 0, "qmxinfile", RES_STRING, "-if type", "Input data file type", Help::kLine},
    {O::kInFileList, "in_file", "if", 0, "qmxinfile", RES_STRING, "-if type[,...]", "Input data file type", Help::kLine},
    {O::kIngestor, "ingestor", "di", 0, "qmxingestor", RES_INGESTOR, "-di name", "Ingestor type: qmx,whole,split,ldm,none", Help::kLine},
    {O::kInput, "input", "in", 0, "qmxin", RES_STRING, "-in type", "Type of input", Help::kLine},
    {O::kLabel, "label", "la", 0, "qmxlabel", RES_STRING, "-la label", "Plot labels", Help::kLine},
    {O::kLevel, "level", "le", 0, "qmxlevel", RES_STRING, "-le level", "Vertical level to be plotted or contoured", Help::kLine},
    {O::kMapFile, "map_file", "mf", 0, "qmxmap", RES_STRING, "-mf file[,file]", "Map database files", Help::kLine},
    {O::kMessage, "message", "me", 0, "qmxmess", RES_MESS, "-me level", "Message level to be displayed:", Help::kLevel},
    {O::kModel, "model", "mo", 0, "qmxmodel", RES_STRING, "-mo model", "Specific model to use", Help::kLine},
    {O::kNameConv, "name_conv", "nc", 0, "qmxnameconv", RES_NAMECONV, "-nc type", "Naming convention file name", Help::kLine},
    {O::kNumHour, "num_hour", "nh", 0, "qmxnumhour", RES_STRING, "-nh hour[,step]", "Number of hours to view", Help::kLine},
    {O::kObjectParam, "object_param", "oa", 0, "qmxobject", RES_STRING, "-oa smooth[,radinf,pass,conv,min]", "Objective analysis parameters", Help::kObjective},
    {O::kOutFile, "out_file", "of", 0, "qmxoutfile", RES_STRING, "-of type", "Output file type", Help::kLine},
    {O::kOutput, "output", "ou", 0, "qmxout", RES_STRING, "-ou type", "Type of output", Help::kLine},
    {O::kParameter, "parameter", "pa", 0, "qmxparam", RES_STRING, "-pa param[,...]", "Program parameters", Help::kLine},
    {O::kPlotDomain, "plot_domain", "pd", 0, "qmxdomain", RES_DOMAIN, "-pd", "Output plot domain", Help::kDomain},
    {O::kPlotFormat, "plot_format", "fm", 0, "qmxformat", RES_STRING, "-fm format", "Numeric format", Help::kLine},
    {O::kPlotParam, "plot_param", "pp", 0, "qmxpltparam", RES_STRING, "-pp param", "Plot parameters", Help::kLine},
    {O::kPlotScale, "plot_scale", "sc", 0, "qmxscale", RES_FLOAT, "-sc scale", "Text and wind vector scale factor", Help::kLine},
    {O::kPlotType, "plot_type", "pl", 0, "qmxplot", RES_PLOTTYPE, "-pl type", "Plot type: cf,lcf,ln,dln,ndln,value,none", Help::kLine},
    {O::kProduct, "product", "ph", 0, "qmxproduct", RES_STRING, "-ph header", "Specific product header", Help::kLine},
    {O::kRawPath, "raw_path", "rp", 0, "qmxraw", RES_PATH, "-rp path", "Raw files path", Help::kLine},
    {O::kRegion, "region", "re", 0, "qmxregion", RES_REGION, "-re", "Region to be used for plotting and gridding", Help::kRegion},
    {O::kStatPrior, "stat_prior", "pr", 0, "qmxprior", RES_INT, "-pr prior", "Priority of stations used in the plot", Help::kLine},
    {O::kState, "state", "st", 0, "qmxstate", RES_STRING, "-st state", "Specific state to parse", Help::kLine},
    {O::kTable, "table", "ta", 0, "qmxtable", RES_BOOL, "-ta", "Prints a table", Help::kLine},
    {O::kTime, "time", "ft", 0, "qmxtime", RES_STRING, "-ft time", "Forecast time to be plotted or contoured", Help::kLine},
    {O::kTitle, "title", "ti", 0, "qmxtitle", RES_STRING, "-ti title", "Window title", Help::kLine},
    {O::kValue, "value", nullptr, 10, "qmxvalue", RES_LIST, "val1 val2 ...", "Input values:", Help::kLine},
    {O::kVariable, "variable", "va", 0, "qmxvar", RES_STRING, "-va var", "Variable to be plotted or contoured", Help::kLine},
    {O::kWatchPath, "watch_path", "wp", 0, "qmxwatch", RES_PATH, "-wp path", "Watch file data path", Help::kLine},
    {O::kWindowNum, "window_num", "wn", 0, "qmxwindownum", RES_INT, "-wn number", "QMXLoop window number", Help::kLine},
    {O::kColorWatch, "color_watch", "cowa", 0, "qmxclrwatch", RES_STRING, "-cowa sclr,tclr", "Watch box colors", Help::kLine},
    {O::kLogFile, "log_file", "lf", 0, "qmxlog", RES_STRING, "-lf file", "Log file name", Help::kLine},
    {O::kGridDomain, "grid_domain", "gd", 0, "qmxgrddomain", RES_DOMAIN, "-gd", "Grid domain", Help::kDomain},
    {O::kInputInp, "input", "inp", 0, "qmxin", RES_STRING, "-inp type", "Type of input", Help::kLine},
    {O::kTextPath, "text_path", "tp", 0, "qmxtext", RES_PATH, "-tp path", "Text file path", Help::kLine},
    {O::kModelPath, "model_path", "mp", 0, "qmxmpath", RES_PATH, "-mp path", "Model file path", Help::kLine},
    {O::kSatPath, "sat_path", "sp", 0, "qmxsat", RES_PATH, "-sp path", "Satellite file path", Help::kLine},
};
// clang-format on

const Code *find_code(int code) {
    // Linear scan in table order, where the first row whose code matches wins. It returns null for
    // a code not in the table, and both RES_enter and RES_help_item check for that.
    for (const Code &c : kCatalogue)
        if (c.code == code) return &c;
    return nullptr;
}

void help_line(const char *usage, const char *desc) {
    // The usage is left-aligned in ten columns and followed by two blanks, so the description
    // starts at column 14. For "-bg clr" (seven characters) three pad blanks are added. A longer
    // usage such as "-cofr hclr,lclr,..." is not cut and pushes its description further right.
    MESS_print(MESS_PRINT, " %-10s  %s\n", usage, desc);
}

void help_domain(const Code &c) {
    // The combined usage is wider than ten columns, so it is printed alone on its line rather than
    // beside the description.
    const std::string usage = std::string(c.usage) + kDomainUsage;
    MESS_print(MESS_PRINT, " %-10s\n", usage.c_str());
    // Thirteen blanks put the description at column 14, the same column help_line uses, so it
    // lines up with the single-line entries.
    MESS_print(MESS_PRINT, "             %s\n", c.desc);
    // The explanation lines sit two columns deeper than the description, and the region list two
    // deeper again.
    MESS_print(MESS_PRINT, "               region=predefined region:\n");
    MESS_print(MESS_PRINT, "                  us,ne,at,se,mw,sp,nw,sw,etc\n");
    MESS_print(MESS_PRINT, "               proj=projection, clat=central latitude, clon=central "
                           "longitude,\n");
    MESS_print(MESS_PRINT, "               nx,ny=number of gridpoints and dx,dy=grid spacing\n");
}

} // namespace
// ---- Option table and start-up ----------------------------------------------

int RES_fill_obj(ResOption *row, const char *name, const char *env, const char *abbrev,
                 int position, int type, void *dest, size_t dest_size, int *count) {
    // A null row is skipped, but the call still returns 1, as every path here does. The result
    // never tells whether a row was filled.
    if (row == nullptr) return 1;
    row->name = name;
    row->env = env;
    row->abbrev = abbrev;
    row->position = position;
    row->type = type;
    row->dest = dest;
    row->dest_size = dest_size;
    row->count = count;
    return 1;
}

// Copies the catalogue fields for code into the row. Destination, destination size and count come
// out null or zero, so the row carries no destination after this call.
int RES_enter(ResOption *row, int code) {
    const Code *c = find_code(code);
    if (c == nullptr) {
        // An unknown code is written to standard output as a bare number, not through MESS_print.
        // The row is still filled, with an empty name and every other field null or zero.
        std::printf("%d\n", code);
        RES_fill_obj(row, "", nullptr, nullptr, 0, 0, nullptr, 0, nullptr);
        return 1;
    }
    // The row points at the catalogue's string literals rather than copies, so its name,
    // abbreviation and variable texts last for the whole program.
    RES_fill_obj(row, c->name, c->env, c->abbrev, c->position, c->type, nullptr, 0, nullptr);
    return 1;
}

// ---- Help -------------------------------------------------------------------

int RES_help_print(const char *name, const int *keys, const int *positional) {
    // A null program name prints as an empty string in both heading lines.
    const char *prog = name != nullptr ? name : "";
    MESS_print(MESS_PRINT, "%s syntax (version:%s)\n", prog, qmx::kVersion);
    MESS_print(MESS_PRINT, "   %s [options...]\n", prog);
    MESS_print(MESS_PRINT, "Keyed options...\n");
    // These two options appear on every help page, ahead of the catalogue options, and have no
    // catalogue rows.
    help_line("-df file", "Resource/defaults file name");
    help_line("-na name", "Program name");
    // keys is a list of catalogue codes ended by 0, so code 0 can never be listed. A null list
    // prints no keyed entries. Each code goes through RES_help_item, so unknown codes show up as
    // bare numbers.
    for (const int *c = keys; c != nullptr && *c != 0; ++c)
        RES_help_item(*c);
    MESS_print(MESS_PRINT, "Positional options...\n");
    // The positional list is walked the same way, and its heading is printed even when the list is
    // null or empty.
    for (const int *c = positional; c != nullptr && *c != 0; ++c)
        RES_help_item(*c);
    return 1;
}

// Prints the help for one catalogue code, with the layout chosen by the row's help kind. It
// returns 1 in every case.
int RES_help_item(int code) {
    const Code *c = find_code(code);
    if (c == nullptr) {
        std::printf("%d\n", code);
        return 1;
    }
    switch (c->help) {
    case Help::kLine:
        help_line(c->usage, c->desc);
        break;
    case Help::kLevel:
        help_line(c->usage, c->desc);
        // The level words go on a line of their own, indented under the description.
        MESS_print(MESS_PRINT,
                   "               none,print,error,warn,mess,out1,*out2,out3,out4,debug\n");
        break;
    case Help::kDomain:
        // Usage and description go on separate lines, followed by the explanation of region names,
        // projection, centre and grid fields.
        help_domain(*c);
        break;
    case Help::kRegion:
        // A region row gets the whole domain explanation first and then one more line of region
        // names.
        help_domain(*c);
        MESS_print(MESS_PRINT, "               us,ne,at,se,mw,sp,nw,sw,var\n");
        break;
    case Help::kObjective:
        // Usage goes on its own line and the description below it at column 14, with no domain
        // text appended.
        MESS_print(MESS_PRINT, " %-10s\n", c->usage);
        MESS_print(MESS_PRINT, "             %s\n", c->desc);
        break;
    }
    return 1;
}
