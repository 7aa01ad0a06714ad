# The station database through the command: each record is one line, so
# malformed lines before a place cannot move it. Read as one stream of words
# they did: the nine-field line took the next line's first word as its tenth
# field, and every record after it was read one word off, so id:DEN centred
# the domain on the wrong place (or found nothing).
#
# A domain of 25 x 17 points centred on DEN has DEN at grid 12,8. The data
# directory is the case directory, named "." to keep the path short.
qmx_e2e(NAME cty_read.malformed_lines_before_den_are_skipped
  ARGS -fp . -pd ps,id:DEN,25,17,1,1 earth2grid 39.77,-104.87
  FILES sao.cty "Aaa AA US AAA 1 10 20 30 40\nBbb BB\n\nCcc CC US CCC 1 north 20 30 40 0\nDenver CO US DEN *1* 39.77 -104.87 1611 72565 0\n"
  OUT_REGEX "^(11\\.99999[0-9]|12\\.00000[0-9]),(7\\.99999[0-9]|8\\.00000[0-9])\n$"
  ERR "CTY_read: ./sao.cty: line 1: not a record of ten fields, skipped\nCTY_read: ./sao.cty: line 2: not a record of ten fields, skipped\nCTY_read: ./sao.cty: line 4: not a record of ten fields, skipped\n")
