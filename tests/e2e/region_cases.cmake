# Region names, region files and places in the domain specification, seen
# through the command. A domain centred at a point with nx by ny grid points
# has that point at grid ((nx-1)/2, (ny-1)/2), so earth2grid of the expected
# centre tells which specification was decoded (up to the last float digit,
# hence the tolerance).
set(_rg_12_8 "12,8\n")
set(_rg_16_14 "16,14\n")
set(_rg_15_10 "15,10\n")
set(_rg_5_4 "5,4\n")
set(_rg_near 0.00001)

# Any one line of two numbers: the domain itself is not what the case pins.
set(_rg_any_line "^[-0-9.]+,[-0-9.]+\n$")

# ---- Region names ----------------------------------------------------------

# "ne" of the shipped database: 25 x 17 points centred at 42N 76W.
qmx_e2e(NAME region.ne_shipped
  ARGS -fp @DATA@ -pd ne earth2grid 42,-76
  OUT "${_rg_12_8}" NEAR ${_rg_near})

# A name only the shipped database knows: Europe, 33 x 29 centred at 53N 15E.
qmx_e2e(NAME region.eu_shipped
  ARGS -fp @DATA@ -pd eu earth2grid 53,15
  OUT "${_rg_16_14}" NEAR ${_rg_near})

# The region file answers before the built-in table.
qmx_e2e(NAME region.file_before_builtin
  ARGS -fp @WORK@ -pd ne earth2grid 45,-70
  FILES qmx.reg "ne Test 1 ps,45,-70,25,17,0.5,0.5\n"
  OUT "${_rg_12_8}" NEAR ${_rg_near})

# Without a region file the built-in "ne" (42N 76W) is taken, silently.
qmx_e2e(NAME region.builtin_without_file
  ARGS -fp @WORK@ -pd NE earth2grid 42,-76
  OUT "${_rg_12_8}" NEAR ${_rg_near})

# The decoding traces (bit 0x40000000): a region's specification is decoded
# one level down, with its own lines, before the outer form's line.
set(_rg_parsing "******** PARSING DOMAIN: ")
qmx_e2e(NAME region.nested_traces
  ARGS -fp @WORK@ -me warn,+debugc -pd ne earth2grid 45,-70
  FILES qmx.reg "ne Test 1 ps,45,-70,25,17,0.5,0.5\n"
  OUT "${_rg_parsing}1 ne\n${_rg_parsing}7 ps,45,-70,25,17,0.5,0.5\n 0 proj,clat,clon,nx,ny,dx,dy\n 0 reg:REG\n${_rg_12_8}"
  NEAR ${_rg_near})

# ---- Region file references ------------------------------------------------

qmx_e2e(NAME region.fi_first_entry
  ARGS -fp @WORK@ -pd fi:one.reg earth2grid 50,10
  FILES one.reg "ps,50,10,11,9,1.0,1.0\n"
  OUT "${_rg_5_4}" NEAR ${_rg_near})

qmx_e2e(NAME region.file_and_abbr
  ARGS -fp @WORK@ -pd my.reg:b2 earth2grid 30,100
  FILES my.reg "a1 First 1 ps,30,20,21,11,1,1\nb2 Second 1 ps,30,100,31,21,2,2\n"
  OUT "${_rg_15_10}" NEAR ${_rg_near})

# "FILE:" loads the region menu and leaves the domain missing: no message.
qmx_e2e(NAME region.file_menu_only
  ARGS -fp @WORK@ -pd my.reg: earth2grid 30,100
  FILES my.reg "a1 First 1 ps,30,20,21,11,1,1\n"
  OUT_REGEX "${_rg_any_line}"
  ERR "dezevir: No valid plot domain\n"
  RC 3)

# ---- Bounded nesting (an entry that names itself) --------------------------

qmx_e2e(NAME region.self_reference
  ARGS -fp @WORK@ -pd loop earth2grid 40,-100
  FILES qmx.reg "loop Loop 1 loop\n"
  OUT_REGEX "${_rg_any_line}"
  ERR "DOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
  RC 3)

# A one-word line answers every name with that word.
qmx_e2e(NAME region.one_word_line
  ARGS -fp @WORK@ -pd xyz earth2grid 40,-100
  FILES qmx.reg "ps\n"
  OUT_REGEX "${_rg_any_line}"
  ERR "DOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
  RC 3)

# ---- Places -----------------------------------------------------------------

qmx_e2e(NAME region.id_place
  ARGS -fp @WORK@ -pd id:DEN earth2grid 39.75,-104.87
  FILES sao.cty "Denver CO US DEN 1 39.75 -104.87 1611 72469 0\n"
  OUT "${_rg_12_8}" NEAR ${_rg_near})

# No station database: each form that tries the place reports the missing
# file, then the specification is an invalid domain.
qmx_e2e(NAME region.id_no_database
  ARGS -fp @WORK@ -pd id:DEN earth2grid 39.75,-104.87
  OUT_REGEX "${_rg_any_line}"
  ERR_REGEX "^(CTY_open_file: Database file not found: [^\n]*/sao\\.cty\n)+DOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n$"
  RC 3)
