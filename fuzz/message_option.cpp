// The message option ("me"): level words, paging, line counts and the
// message-file forms. Inputs that would name a command or a file outside
// the scratch directory are passed over (they would run or write there).
#include <cstdint>

#include "console/mess.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text = qmxfuzz::as_text(data, size);
    if (!qmxfuzz::stays_in_scratch(text)) return -1; // not added to the corpus
    qmxfuzz::reset();
    qmxfuzz::guarded([&] {
        MESS_set_str(text.c_str());
        // Every class once, so that the files, stamps and paging it set up
        // are used.
        for (unsigned cls :
             {MESS_PRINT, MESS_ERROR, MESS_WARN, MESS_MESS, MESS_OUT1, MESS_OUT4, MESS_DEBUG})
            MESS_print(cls, "class %x\nsecond line\n", cls);
        MESS_hold(MESS_MESS, "more? ");
        MESS_check(MESS_get());
    });
    qmxfuzz::reset();
    qmxfuzz::clear_scratch();
    return 0;
}
