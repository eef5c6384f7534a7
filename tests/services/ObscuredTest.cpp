/*
 * Checks that the two obscured types act like a plain int and a plain string while the member they
 * hold is masked anew on each assignment. The inspector reads that masked member directly, and the
 * tests collect its forms in a set to see that they differ.
 */
#include "platform/services/ObscuredInt.h"
#include "platform/services/ObscuredText.h"

#include <climits>
#include <cstring>

#include <gtest/gtest.h>

namespace ringside {

// Looks at what the types hold, which no game code can.
struct ObscuredInspector {
    static std::uint32_t Masked(const ObscuredInt& v) { return v.masked_; }
    // Returns a reference into the object, so a form must be copied, as the set below does, before
    // the next assignment.
    static const std::string& Masked(const ObscuredText& v) { return v.masked_; }
};

namespace {

TEST(ObscuredInt, BehavesLikeAnIntWhileHoldingOnlyAFreshlyMaskedForm) {
    ObscuredInt coins = 50;
    coins += -50;
    EXPECT_EQ(coins, 0);
    ObscuredInt level;
    // From the default 0, level goes to 1, 2, -3 and -4 through the next four operations.
    EXPECT_EQ(level, 0);
    EXPECT_EQ(level++, 0);
    EXPECT_EQ(++level, 2);
    level -= 5;
    EXPECT_EQ(--level, -4);
    ObscuredInt copy = level;
    level = 9;
    EXPECT_EQ(copy, -4);
    EXPECT_EQ(copy + level, 5);
    ObscuredInt top = INT_MAX;
    ++top; // wraps like the hardware, never undefined behaviour
    EXPECT_EQ(top, INT_MIN);

    // The same value written again is held differently, and (almost surely) never as itself.
    std::set<std::uint32_t> forms;
    ObscuredInt value;
    for (int i = 0; i < 64; ++i) {
        value = 0x12345678;
        forms.insert(ObscuredInspector::Masked(value));
    }
    // Allows one repeat among the 64 random forms, so a rare chance match does not fail the test.
    EXPECT_GE(forms.size(), 63u);
    EXPECT_FALSE(forms.contains(0x12345678u));
}

TEST(ObscuredText, BehavesLikeAStringWhileHoldingOnlyAFreshlyMaskedForm) {
    ObscuredText name = "Player";
    EXPECT_EQ(static_cast<std::string>(name), "Player");
    EXPECT_TRUE(name == "Player");
    ObscuredText copy = name;
    name = std::string("Zoë");
    EXPECT_EQ(name.Get(), "Zoë");
    EXPECT_EQ(copy.Get(), "Player");
    name = "";
    EXPECT_TRUE(name.Empty());
    EXPECT_EQ(name.Get(), "");

    const std::string secret = "a rather long secret player name";
    std::set<std::string> forms;
    for (int i = 0; i < 16; ++i) {
        name = secret;
        forms.insert(ObscuredInspector::Masked(name));
        EXPECT_EQ(name.Get(), secret);
    }
    EXPECT_EQ(forms.size(), 16u);
    for (const std::string& form : forms) {
        // Looks for a piece of the text and not the whole, so a form that masked only part of it
        // would be caught too.
        EXPECT_EQ(form.find("secret"), std::string::npos);
    }
}

} // namespace
} // namespace ringside
