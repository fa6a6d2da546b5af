// Precompiled for every test program: the common set and the test framework.
#pragma once

#include "vk_pch.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
