// SPDX-License-Identifier: GPL-3.0-or-later
// main() for the window tests: the program's own application object, headless.
#include <gtest/gtest.h>

#include "application.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
