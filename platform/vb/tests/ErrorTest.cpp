/*
 * Checks that error numbers give fixed texts and that an unknown number gets a general one.
 */
#include "vb/Error.h"

#include <gtest/gtest.h>

TEST(ErrorText, KnownAndUnknownNumbers)
{
    EXPECT_EQ(vb::errorText(9), "Subscript out of range");
    EXPECT_EQ(vb::errorText(53), "File not found");
    EXPECT_EQ(vb::errorText(12345), "Application-defined or object-defined error");
}
