#pragma once

// The source tree the tests read fixtures from and the build folder whose programs they start.
// Every test file sees these through the build's forced include; the paths themselves are in one
// generated file (test_paths.cpp.in), so no other object file holds them and a compile cache
// reuses the test objects in any checkout of the tree.
namespace creasely_test {
extern const char kSourceDir[];
extern const char kBinaryDir[];
}  // namespace creasely_test

#define CREASELY_SOURCE_DIR (::creasely_test::kSourceDir)
#define CREASELY_BINARY_DIR (::creasely_test::kBinaryDir)
