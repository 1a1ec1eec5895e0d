// The content suite's entry: the tests, or with --make-sample-output DIR the
// sample content's output that all of them read.
#include <cstring>

#include <gtest/gtest.h>

#include "content_support.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make-sample-output") == 0) return MakeSampleOutput(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
