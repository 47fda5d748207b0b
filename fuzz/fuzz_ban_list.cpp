// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes read as a ban list: no crash, no hang, no read out of bounds; what is written back
// reads as the same entries, and an edit keeps every other entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/ban_list.h"

namespace {

bool SameEntries(const CBanList& a, const CBanList& b) {
    if (a.Count() != b.Count()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Count(); ++i) {
        if (a.Entry(i).mask != b.Entry(i).mask || a.Entry(i).comment != b.Entry(i).comment) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CBanList list(std::string(reinterpret_cast<const char*>(data), size));
    list.Problems();
    if (!SameEntries(CBanList(list.Text()), list) ||
        CBanList(list.Text()).Refuses() != list.Refuses()) {
        __builtin_trap();
    }
    CBanList edited = list;
    edited.Add({"10.0.0.1", "added", 0});
    edited.SetRefuses(!list.Refuses());
    if (list.Count() > 0) {
        edited.Remove(0);
    }
    const CBanList reread(edited.Text());
    if (!SameEntries(reread, edited) || reread.Refuses() == list.Refuses()) {
        __builtin_trap();
    }
    return 0;
}
