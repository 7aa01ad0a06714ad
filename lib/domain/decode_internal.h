// The domain decoder's core (internal, not installed): a domain text in, a
// record, a result and a message out. It never prints, prompts, reads
// standard input, ends the program or touches resources, flags, file-naming
// keys or station priorities: what it needs from outside (the region and
// station databases, the console's answer for the "var" region, the region
// menu) it asks of a Lookup, and its traces and warnings go to the Lookup's
// note() in the order they arise. DOM_decode is the shell that gives it a
// Lookup over the resources and the console and applies the side effects;
// the reentrant domain objects give it one over read-only, shared files.
#pragma once

#include <string>

#include "domain/region.h"

namespace qmx::domain {

// The region database and the location database a domain text refers to
// by default.
inline constexpr const char *kRegionFile = "qmx.reg";
inline constexpr const char *kLocationFile = "sao.cty";

class Lookup {
  public:
    virtual ~Lookup() = default;
    // The specification of region `abbr` in region file `file` (abbr null:
    // the file's first entry). False when the file has no such entry or
    // cannot be read; `why` may then say which.
    virtual bool region(const std::string &file, const char *abbr, std::string &spec,
                        std::string &why) const = 0;
    // The position of place `ident` in location file `file`.
    virtual bool station(const std::string &file, const std::string &ident, float &lat, float &lon,
                         std::string &why) const = 0;
    // The centre of the "var" region, which is asked for at the console.
    virtual bool ask_centre(float &lat, float &lon, std::string &why) const = 0;
    // "FILE:" (a region file without an abbreviation) loads the region menu.
    virtual void load_menu(const std::string &file) const = 0;
    // A trace or warning of message class `cls`, text with its line end.
    virtual void note(unsigned int cls, const std::string &text) const = 0;
};

struct Decoded {
    DomainRecord record;
    // -9999 nothing to decode, 1 a field form, 2 a region, -1 invalid.
    int result;
    // Why the text was not decoded (result -1); for a decoded text, what a
    // failed look-up said (a region file without the entry), or empty.
    std::string message;
};

// Every field missing (-9999, -9999.0), ellipsoid 0: DOM_init.
void init_record(DomainRecord *dom);

// Decodes a domain text as DOM_decode does (see region.h for the forms and
// results). A text whose values cannot describe a map (a latitude beyond
// +-90, a grid size below 1, a spacing not above 0) is invalid, with the
// field and its value named in the message.
Decoded decode(const char *text, const Lookup &lookup);

// One field form (DOM_set_params): 0 matched, -1 the field count does not
// fit, else the code of the failing field.
int set_params(int count, const char *const *fields, DomainRecord *dom, const int codes[8],
               const Lookup &lookup);

// A built-in region ("us", "ne", ..., "var"): fills `dom` with the region,
// or with the default grid when `name` is none of them (then false).
bool builtin_region(const char *name, DomainRecord *dom, const Lookup &lookup, std::string &why);

// Projection code of a keyword (DOM_proj_str).
int proj_code(const char *text);

// Why the record cannot be a domain to convert points on, or empty when it
// can. `strict` asks for a usable domain (a known projection or frame, and
// for the map projections every field present); otherwise only the values
// given are checked (missing values pass), as the decoder does.
std::string check(const DomainRecord &dom, bool strict);

} // namespace qmx::domain
