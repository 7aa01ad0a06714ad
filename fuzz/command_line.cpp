// The whole command line with its environment, as the command starts:
// every line of the input that looks like "qmx<name>=<value>" becomes an
// environment variable, every other line one word of the command line.
// Start-up then resolves the defaults files, the environment and the words
// and applies the global options; the command's own look-ups follow.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "domain/region.h"
#include "fuzz_common.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "util/string.h"

namespace {

// The command's keyed options and a few more of every conversion type:
// help, batch, message, file_path, plot_domain, grid_domain, region,
// stat_prior, parameter, city_file, hour, file_param, device, plot_type,
// draw, con_base, icon, grid_type, filename (copy), con_path (path).
constexpr int kKeys[] = {RES_OPT_HELP,      RES_OPT_BATCH,       RES_OPT_MESSAGE,
                         RES_OPT_FILE_PATH, RES_OPT_PLOT_DOMAIN, RES_OPT_GRID_DOMAIN,
                         RES_OPT_REGION,    RES_OPT_STAT_PRIOR,  RES_OPT_PARAMETER,
                         RES_OPT_CITY_FILE, RES_OPT_HOUR,        RES_OPT_FILE_PARAM,
                         RES_OPT_DEVICE,    RES_OPT_PLOT_TYPE,   RES_OPT_DRAW,
                         RES_OPT_CON_BASE,  RES_OPT_ICON,        RES_OPT_GRID_TYPE,
                         RES_OPT_FILENAME,  RES_OPT_CON_PATH,    0};
constexpr int kPositional[] = {RES_OPT_VALUE, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text = qmxfuzz::as_text(data, size);
    // The message option may come from any word or variable.
    if (!qmxfuzz::stays_in_scratch(text)) return -1;
    qmxfuzz::reset();
    std::vector<std::string> words{"dezevir"};
    std::vector<std::string> vars;
    for (std::string &line : qmxfuzz::split(text, '\n')) {
        const size_t eq = line.find('=');
        if (line.compare(0, 3, "qmx") == 0 && eq != std::string::npos && eq > 3) {
            setenv(line.substr(0, eq).c_str(), line.c_str() + eq + 1, 1);
            vars.push_back(line.substr(0, eq));
        } else {
            words.push_back(std::move(line));
        }
    }
    std::vector<const char *> argv;
    for (const std::string &w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    qmxfuzz::guarded([&] {
        RES_init(static_cast<int>(words.size()), argv.data(), kKeys, kPositional);
        if (FLAG_help() > 0) RES_help_print("dezevir", kKeys, kPositional);
        int count = 0;
        char **values = nullptr;
        RES_getvals("value", &count, &values);
        free_parsed_array(count, values);
        DomainRecord dom;
        DOM_init(&dom);
        RES_getval("plot_domain", &dom, sizeof dom, RES_DOMAIN);
        RES_list();
    });
    for (const std::string &v : vars)
        unsetenv(v.c_str());
    setenv("qmxdefault", qmxfuzz::scratch_dir().c_str(), 1);
    setenv("qmxfile", qmxfuzz::data_dir(), 1);
    qmxfuzz::reset();
    qmxfuzz::clear_scratch();
    return 0;
}
