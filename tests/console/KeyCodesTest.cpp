/*
 * Checks that a function key's scan code follows its number within one range for each modifier,
 * and which modifier wins when several are held.
 */
#include <gtest/gtest.h>

#include "console/KeyCodes.h"

namespace zaldor {
namespace {

TEST(KeyCodes, FunctionKeysWithTheirModifiers) {
    struct Case {
        int number;
        bool shift, ctrl, alt;
        int code;  // the PC keyboard's scan code
    };
    // The codes rise by one with the key number: F5 with Ctrl is 94 + 4 = 98, with Alt 104 + 4 =
    // 108.
    const Case cases[] = {
        {1, false, false, false, 59},  {10, false, false, false, 68},
        {1, true, false, false, 84},   {10, true, false, false, 93},
        {1, false, true, false, 94},   {10, false, true, false, 103},
        {1, false, false, true, 104},  {10, false, false, true, 113},
        {5, true, true, false, 98},    // Ctrl before Shift
        {5, true, true, true, 108},    // Alt before both
    };
    for (const Case& c : cases)
        EXPECT_EQ(scan::functionKey(c.number, c.shift, c.ctrl, c.alt), c.code)
            << "F" << c.number << " " << c.shift << c.ctrl << c.alt;
}

}  // namespace
}  // namespace zaldor
