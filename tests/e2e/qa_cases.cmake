# Hostile and degenerate input through the command: whatever the domain or
# the coordinates, a result is either a number or the missing value -9999,
# never "nan" or "inf", and nothing is read beyond its buffer.
set(_qa_ps ps,40,-100,25,17,1.2,1.2)
set(_qa_missing "-9999.000000,-9999.000000\n")
set(_qa_banner_re "      DOMAIN TRANSFORMATION \\(Ver 5\\.58\\.3-CYGWIN-X11\\)\n\n")

# A grid spacing of 0 describes no grid: the domain is invalid (and the
# grid coordinates of the record it left are missing, never a division by
# zero).
qmx_e2e(NAME qa.zero_grid_spacing_is_an_invalid_domain
  ARGS -pd ps,40,-100,25,17,0,0 earth2grid 40,-100
  OUT "${_qa_missing}"
  ERR "DOM_decode: Invalid plot domain: dx = 0 is not above 0\ndezevir: No valid plot domain\n"
  RC 3)

# 1e39 is beyond single precision: no spacing of a domain, so the text is an
# invalid domain (what the command then prints is whatever the record left
# by the failed decoding gives; the error is what a user must see).
qmx_e2e(NAME qa.infinite_grid_spacing_is_an_invalid_domain
  ARGS -pd ps,40,-100,25,17,1e39,1e39 corners2proj
  OUT_REGEX "^${_qa_banner_re}UL: x,y = "
  ERR "DOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
  RC 3)

# The missing grid x gives a missing projection point; the inverse transform
# must not then read -9999 as a coordinate and return a place on the earth.
qmx_e2e(NAME qa.grid2earth_of_a_missing_grid_point_stays_missing
  ARGS -pd ${_qa_ps} grid2earth -9999,5
  OUT "${_qa_missing}")

# Without a domain the transform copies its input, and an x-y diagram scales
# it: a NaN or an infinity typed as a coordinate would come straight back.
qmx_e2e(NAME qa.nan_without_a_domain_prints_missing
  ARGS earth2proj nan,1
  OUT "${_qa_missing}"
  ERR "dezevir: No valid plot domain\n"
  RC 3)

qmx_e2e(NAME qa.infinity_through_a_diagram_prints_missing
  ARGS -pd xy,0,0 proj2earth 1e60,1
  OUT "${_qa_missing}")

# Words far longer than any buffer of the dialogue: the conversion matches
# nothing and nothing is printed.
string(REPEAT "earth2proj" 500 _qa_long_name)
string(REPEAT "4" 5000 _qa_long_number)
qmx_e2e(NAME qa.overlong_words_match_no_conversion
  ARGS -pd ${_qa_ps} ${_qa_long_name} ${_qa_long_number},1
  ERR "dezevir: Unknown conversion: ${_qa_long_name}\n"
  RC 2)

# Batch mode takes effect at start-up: the corner listing of a single value,
# which shows the banner and labels at the default level, is bare numbers
# (half extents 12 x 1.2 and 8 x 1.2 around the centre, as in the corner
# case of the command's own cases).
qmx_e2e(NAME qa.batch_drops_banner_and_labels_of_the_corner_listing
  ARGS -ba -pd ${_qa_ps} corners2proj
  OUT "UL: -14.400001,-45.838654\nUR: 14.400001,-45.838654\nLL: -14.400001,-65.038651\nLR: 14.400001,-65.038651\n")
