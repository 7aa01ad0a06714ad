// The decoder's look-up over files alone (internal, not installed): region
// and station databases read once per process, kept read-only and shared by
// every thread; nothing asked at the console, nothing printed. The reentrant
// domain interface decodes its texts through it.
#pragma once

#include <string>

#include "domain/decode_internal.h"

namespace qmx::region {

class FileLookup final : public qmx::domain::Lookup {
  public:
    // data_dir empty: the library's data directory (the qmxfile environment
    // variable when set, else the installed one). region_file and
    // station_file empty: "qmx.reg" and "sao.cty".
    FileLookup(std::string data_dir, std::string region_file, std::string station_file);

    bool region(const std::string &file, const char *abbr, std::string &spec,
                std::string &why) const override;
    bool station(const std::string &file, const std::string &ident, float &lat, float &lon,
                 std::string &why) const override;
    bool ask_centre(float &lat, float &lon, std::string &why) const override;
    void load_menu(const std::string &file) const override;
    void note(unsigned int cls, const std::string &text) const override;

  private:
    // The full path of a database name, or empty with `why` set when the
    // name may not be read here.
    std::string path_of(const std::string &file, std::string &why) const;
    std::string data_dir_;
    std::string region_file_;
    std::string station_file_;
};

} // namespace qmx::region
